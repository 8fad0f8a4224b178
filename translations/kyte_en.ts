<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Admin1Page</name>
    <message>
        <source>ヘッダーフッター設定</source>
        <translation>Header and footer pictures</translation>
    </message>
    <message>
        <source>音声</source>
        <translation>Voice</translation>
    </message>
    <message>
        <source>声質</source>
        <translation>Voice quality</translation>
    </message>
    <message>
        <source>男性１&amp;女性１</source>
        <translation>Male 1 &amp; Female 1</translation>
    </message>
    <message>
        <source>男性１</source>
        <translation>Male 1</translation>
    </message>
    <message>
        <source>女性１</source>
        <translation>Female 1</translation>
    </message>
    <message>
        <source>男性２</source>
        <translation>Male 2</translation>
    </message>
    <message>
        <source>女性２</source>
        <translation>Female 2</translation>
    </message>
    <message>
        <source>読上げスピード</source>
        <translation>Speaking speed</translation>
    </message>
    <message>
        <source>ボリューム</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>高低（男性）</source>
        <translation>Pitch (male)</translation>
    </message>
    <message>
        <source>高低（女性）</source>
        <translation>Pitch (female)</translation>
    </message>
    <message>
        <source>抑揚</source>
        <translation>Intonation</translation>
    </message>
    <message>
        <source>読上げ遅れの上限</source>
        <translation>Longest speech delay</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>省略しない</source>
        <translation>Never skip</translation>
    </message>
    <message>
        <source>通過からこの秒数のうちに読み上げを始められないラップは省略します。ベストは省略せず、先に読み上げます。</source>
        <translation>A lap whose announcement cannot start within this many seconds of the passing is skipped. Bests are never skipped and are announced first.</translation>
    </message>
    <message>
        <source>音声テスト</source>
        <translation>Voice test</translation>
    </message>
    <message>
        <source>サウンド設定</source>
        <translation>Sound settings</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>サウンド再生</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>個人ｾｸｼｮﾝﾍﾞｽﾄ</source>
        <translation>Personal section best</translation>
    </message>
    <message>
        <source>個人ﾍﾞｽﾄ</source>
        <translation>Personal best</translation>
    </message>
    <message>
        <source>全体ﾍﾞｽﾄ</source>
        <translation>Best of the day</translation>
    </message>
    <message>
        <source>連続Ｌａｐ個人計測ベスト</source>
        <translation>Personal best run</translation>
    </message>
    <message>
        <source>連続Ｌａｐ計測ベスト</source>
        <translation>Best run of the day</translation>
    </message>
    <message>
        <source>サウンドストップ</source>
        <translation>Stop sounds</translation>
    </message>
    <message>
        <source>音声ファイル再生遅延タイム</source>
        <translation>Sound playback delay</translation>
    </message>
    <message>
        <source>ミリ秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>デコーダー</source>
        <translation>Decoder</translation>
    </message>
    <message>
        <source>デコーダーID</source>
        <translation>Decoder ID</translation>
    </message>
    <message>
        <source>デコーダー プロトコルチェンジ</source>
        <translation>Change decoder protocol</translation>
    </message>
    <message>
        <source>ポートとGPSは次の接続から有効です（ファイル → ポート再接続）。</source>
        <translation>The port and GPS take effect at the next connection (File → Reconnect port).</translation>
    </message>
    <message>
        <source>日次更新</source>
        <translation>Day change</translation>
    </message>
    <message>
        <source>自動日次更新</source>
        <translation>Automatic day change</translation>
    </message>
    <message>
        <source>更新チェック間隔（分）</source>
        <translation>Check interval (min)</translation>
    </message>
    <message>
        <source>言語</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>日本語</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>次に計測画面を起動したときから切り替わります。</source>
        <translation>Takes effect the next time the timing window starts.</translation>
    </message>
    <message>
        <source>管理画面パスワード</source>
        <translation>Admin password</translation>
    </message>
    <message>
        <source>パスワードの変更</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>よろしいですか？</source>
        <translation>Are you sure?</translation>
    </message>
    <message>
        <source>管理画面のオープンパスワードを変更します。</source>
        <translation>The password that opens the admin pages will be changed.</translation>
    </message>
    <message>
        <source>管理画面のパスワードを変更しました。</source>
        <translation>The admin password has been changed.</translation>
    </message>
</context>
<context>
    <name>Admin2Page</name>
    <message>
        <source>画面プロテクト</source>
        <translation>Page protection</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>計測</source>
        <translation>Timing</translation>
    </message>
    <message>
        <source>印刷 ﾗｯﾌﾟﾀｲﾑ</source>
        <translation>Print (lap times)</translation>
    </message>
    <message>
        <source>印刷 連続計測</source>
        <translation>Run print</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>チェック</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>メンテナンス</source>
        <translation>Maintenance</translation>
    </message>
    <message>
        <source>テーブル名（Enter で表示）</source>
        <translation>Table name (Enter to show)</translation>
    </message>
    <message>
        <source>チェックして開くと、表の値を直接書き換えられます</source>
        <translation>Ticked before opening, the values of the table can be changed in place</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>実行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>無効処理データの復元</source>
        <translation>Restore struck-out laps</translation>
    </message>
    <message>
        <source>書き換える前のデータを保存しました: %1</source>
        <translation>Data saved before the change: %1</translation>
    </message>
    <message>
        <source>旧データの変換</source>
        <translation>Convert old data</translation>
    </message>
    <message>
        <source>データ数</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>変換前のデータを保存しました: %1</source>
        <translation>Data saved before the conversion: %1</translation>
    </message>
    <message>
        <source>変更 %1/%2 件を書き込み中</source>
        <translation>Writing changes %1/%2</translation>
    </message>
    <message>
        <source>変換済み %1 件</source>
        <translation>%1 converted</translation>
    </message>
    <message>
        <source>変換が終わりました（%1 件のうち %2 件を書き換え）。%3</source>
        <translation>Conversion finished (%2 of %1 rewritten). %3</translation>
    </message>
    <message>
        <source>変換できませんでした</source>
        <translation>Conversion failed</translation>
    </message>
    <message>
        <source>&lt;font color=red&gt;旧データの変換ができませんでした。データは変換前のままです。&lt;/font&gt;&lt;br&gt;</source>
        <translation>&lt;font color=red&gt;The old data could not be converted. The data is as it was before.&lt;/font&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>ライダーのスマートフォン</source>
        <translation>Riders&apos; phones</translation>
    </message>
    <message>
        <source>ライブ表示 (LAN)</source>
        <translation>Live view (LAN)</translation>
    </message>
    <message>
        <source>ポート</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>スマートフォンで開くアドレス:
%1</source>
        <translation>Address to open on a phone:
%1</translation>
    </message>
    <message>
        <source>チェックすると、同じ LAN のスマートフォンで通過・ランキング・自分のラップを見られます。</source>
        <translation>Ticked, phones on the same LAN show the passings, the rankings and their own laps.</translation>
    </message>
    <message>
        <source>変更前のデータを保存しています… %1%</source>
        <translation>Saving the data before the change… %1%</translation>
    </message>
    <message>
        <source>変更前のデータを保存しました: %1</source>
        <translation>Data saved before the change: %1</translation>
    </message>
    <message>
        <source>%1: 値を書き換えると、すぐに表に保存されます。</source>
        <translation>%1: a changed value is saved to the table at once.</translation>
    </message>
    <message>
        <source>%1: 表示のみ</source>
        <translation>%1: view only</translation>
    </message>
    <message>
        <source>開きました（表示のみ）</source>
        <translation>Opened (view only)</translation>
    </message>
    <message>
        <source>実行しました（%1 行）。</source>
        <translation>Done (%1 rows). </translation>
    </message>
    <message>
        <source>実行しました。</source>
        <translation>Done. </translation>
    </message>
    <message>
        <source>確認してください。</source>
        <translation>Please confirm.</translation>
    </message>
    <message>
        <source>%1 の無効処理を元に戻しました。</source>
        <translation>The struck-out laps of %1 are restored. </translation>
    </message>
    <message>
        <source>バックアップ中</source>
        <translation>Backing up</translation>
    </message>
</context>
<context>
    <name>ClapReport</name>
    <message>
        <source>
値: </source>
        <translation>
values: </translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>デコーダー: 接続中 %1</source>
        <translation>Decoder: connected %1</translation>
    </message>
    <message>
        <source>デコーダー: 未接続 %1%2。接続されると自動的に開きます。</source>
        <translation>Decoder: not connected %1%2. It is opened as soon as it is connected.</translation>
    </message>
    <message>
        <source>模擬デコーダーを起動できません: %1</source>
        <translation>Cannot start the simulated decoder: %1</translation>
    </message>
    <message>
        <source>模擬デコーダー %1</source>
        <translation>Simulated decoder %1</translation>
    </message>
    <message>
        <source>データベースを準備できませんでした: %1</source>
        <translation>Could not prepare the database: %1</translation>
    </message>
    <message>
        <source>計測中 (画面なし) %1</source>
        <translation>Timing (no screen) %1</translation>
    </message>
    <message>
        <source>ライブ表示: %1</source>
        <translation>Live view: %1</translation>
    </message>
    <message>
        <source>計測データを保存できません。通過記録は保持され、自動的に再試行します: %1</source>
        <translation>Cannot store the timing data. The passings are kept and storing is retried automatically: %1</translation>
    </message>
    <message>
        <source>計測データの保存を再開しました。</source>
        <translation>Storing the timing data again.</translation>
    </message>
    <message>
        <source>日付が変わりました: %1</source>
        <translation>The date has changed: %1</translation>
    </message>
    <message>
        <source>デコーダー記録 %1 が1日の上限に達したため、本日はこれ以上記録しません（計測は続いています）。</source>
        <translation>The decoder journal %1 has reached its daily limit; nothing more is journalled today (timing goes on).</translation>
    </message>
    <message>
        <source>当日のデータを保存しました。</source>
        <translation>The day&apos;s data has been archived.</translation>
    </message>
    <message>
        <source>当日のデータを保存できませんでした: %1</source>
        <translation>Could not archive the day&apos;s data: %1</translation>
    </message>
    <message>
        <source>設定ファイルを保存できませんでした: %1</source>
        <translation>Could not save the settings file: %1</translation>
    </message>
    <message>
        <source>起動しています…</source>
        <translation>Starting…</translation>
    </message>
    <message>
        <source>Kyte Practice: RC カー練習走行のラップ計測</source>
        <translation>Kyte Practice: lap timing for RC car practice</translation>
    </message>
    <message>
        <source>--wav は --speak と一緒に使います。--help で使い方を表示します。</source>
        <translation>--wav goes with --speak. --help shows how to use the program.</translation>
    </message>
    <message>
        <source>--announce-to は --replay と一緒に使います。--help で使い方を表示します。</source>
        <translation>--announce-to goes with --replay. --help shows how to use the program.</translation>
    </message>
    <message>
        <source>--headless は --%1 と一緒に使えません。--help で使い方を表示します。</source>
        <translation>--headless cannot be used with --%1. --help shows how to use the program.</translation>
    </message>
    <message>
        <source>画面がありません (DISPLAY が設定されていません)。画面なしで使えるのは --replay と --speak です。--help で使い方を表示します。</source>
        <translation>There is no screen (DISPLAY is not set). Without a screen, use --replay or --speak. --help shows how to use the program.</translation>
    </message>
    <message>
        <source>--%1 YYYY-MM-DD を指定してください。</source>
        <translation>Please give --%1 YYYY-MM-DD.</translation>
    </message>
    <message>
        <source>--%1 の日付「%2」が正しくありません (YYYY-MM-DD)。</source>
        <translation>The date &quot;%2&quot; of --%1 is not valid (YYYY-MM-DD).</translation>
    </message>
    <message>
        <source>--%1 %2 を指定してください。</source>
        <translation>Please give --%1 %2.</translation>
    </message>
    <message>
        <source>トランスポンダーID「%1」の選手は登録されていません。</source>
        <translation>No rider is registered with the transponder ID &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>%1 〜 %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>%1 に書き込めません: %2</source>
        <translation>Cannot write to %1: %2</translation>
    </message>
    <message>
        <source>--report には laps または clap を指定してください。</source>
        <translation>Please give laps or clap to --report.</translation>
    </message>
    <message>
        <source>--laps は 2 から 5 で指定してください。</source>
        <translation>Please give --laps as 2 to 5.</translation>
    </message>
    <message>
        <source>--to の日付が --from より前です。</source>
        <translation>The date of --to is before that of --from.</translation>
    </message>
    <message>
        <source>%1 に %2 周の連続ラップがありません。見出しだけの帳票を書きました。</source>
        <translation>There are no runs of %2 laps on %1. The report was written with its headings only.</translation>
    </message>
    <message>
        <source>%1 にトランスポンダーID「%2」の通過はありません。見出しだけのテキストを書きました。</source>
        <translation>There are no passings of the transponder ID &quot;%2&quot; on %1. The text was written with its header only.</translation>
    </message>
    <message>
        <source>%1 にトランスポンダーID「%2」の通過はありません。見出しだけの帳票を書きました。</source>
        <translation>There are no passings of the transponder ID &quot;%2&quot; on %1. The report was written with its headings only.</translation>
    </message>
    <message>
        <source>ライダーリストのファイル (「テキストから取り込み」と同じ形式) から、未登録のトランスポンダーのライダーを追加して終了する。</source>
        <translation>Adds the riders of a rider list file (the format the rider list import reads) whose transponders are not registered yet, and exits.</translation>
    </message>
    <message>
        <source>全ライダーをライダーリストのファイル FILE に書き出して終了する (名前はそのまま)。</source>
        <translation>Writes every rider to the rider list file FILE (exactly that name) and exits.</translation>
    </message>
    <message>
        <source>--import-riders と --export-riders は一緒に使えません。</source>
        <translation>--import-riders and --export-riders cannot be used together.</translation>
    </message>
    <message>
        <source>データベースファイル %1 は壊れています (整合性検査で問題が見つかりました)。ライダーは取り込んでいません。バックアップから戻すか、サポートに連絡してください。
詳細: %2</source>
        <translation>The database file %1 is damaged (the integrity check found problems). No riders were imported. Restore it from a backup or contact support.
Details: %2</translation>
    </message>
    <message>
        <source>%1 に書き出せません: %2</source>
        <translation>Cannot write to %1: %2</translation>
    </message>
    <message>
        <source>--size は 幅x高さ (例 1366x768) で指定してください: %1</source>
        <translation>Please give --size as WIDTHxHEIGHT (e.g. 1366x768): %1</translation>
    </message>
    <message>
        <source>画面名「%1」はありません。使える画面名: %2</source>
        <translation>There is no page &quot;%1&quot;. Pages: %2</translation>
    </message>
    <message>
        <source>--snapshot には --png FILE を指定してください。</source>
        <translation>Please give --png FILE with --snapshot.</translation>
    </message>
    <message>
        <source>作業フォルダを作成できません。</source>
        <translation>Cannot create a scratch folder.</translation>
    </message>
    <message>
        <source>データベースを読み取れません: %1</source>
        <translation>Cannot read the database: %1</translation>
    </message>
    <message>
        <source>当日のデータを開けませんでした。</source>
        <translation>Could not open the day&apos;s data.</translation>
    </message>
    <message>
        <source>この実行の言語: ja (日本語) または en (英語)。省略時はデータフォルダの設定。</source>
        <translation>The language of this run: ja (Japanese) or en (English). Without it, the data folder&apos;s setting.</translation>
    </message>
    <message>
        <source>--lang には ja または en を指定してください: %1</source>
        <translation>Please give ja or en to --lang: %1</translation>
    </message>
    <message>
        <source>計測中、ライブ表示 (LAN) を PORT で公開する (設定より優先): ライダーのスマートフォンで通過・ランキング・自分のラップを見られる。</source>
        <translation>While timing, serves the live view (LAN) on PORT (whatever the settings say): riders see the passings, the rankings and their own laps on their phones.</translation>
    </message>
    <message>
        <source>--web にはポート番号 (1〜65535) を指定してください: %1</source>
        <translation>Please give a port number (1 to 65535) to --web: %1</translation>
    </message>
    <message>
        <source>トランスポンダー %1 の電波が弱くなっています (%2)。取り付けと電池を確認してください。</source>
        <translation>Transponder %1 is getting weak (%2). Check how it is mounted and its battery.</translation>
    </message>
</context>
<context>
    <name>DayDeletionBox</name>
    <message>
        <source>選択した日のデータ削除</source>
        <translation>Delete the selected day&apos;s data</translation>
    </message>
    <message>
        <source>パスワードが違います。</source>
        <translation>Wrong password.</translation>
    </message>
    <message>
        <source>削除する日をカレンダーで選んでください。</source>
        <translation>Pick the day to delete on the calendar.</translation>
    </message>
    <message>
        <source>よろしいですか？</source>
        <translation>Are you sure?</translation>
    </message>
    <message>
        <source>%1 のデータを削除しました。
削除前のデータ: %2</source>
        <translation>The data of %1 is deleted.
Data before the deletion: %2</translation>
    </message>
    <message>
        <source>%1 のデータを削除できませんでした。</source>
        <translation>Could not delete the data of %1.</translation>
    </message>
</context>
<context>
    <name>ExitPanel</name>
    <message>
        <source>パスワード を 入力してください</source>
        <translation>Enter the password</translation>
    </message>
    <message>
        <source>終了規制されています。</source>
        <translation>Exit is protected.</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>確認しています…</source>
        <translation>Checking…</translation>
    </message>
    <message>
        <source>パスワードが違います。</source>
        <translation>Wrong password.</translation>
    </message>
</context>
<context>
    <name>HealthPage</name>
    <message>
        <source>氏名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>通過</source>
        <translation>Passes</translation>
    </message>
    <message>
        <source>ﾋｯﾄ中央値</source>
        <translation>Hits med.</translation>
    </message>
    <message>
        <source>ﾋｯﾄ最低</source>
        <translation>Hits min</translation>
    </message>
    <message>
        <source>強度中央値</source>
        <translation>Str. med.</translation>
    </message>
    <message>
        <source>強度最低</source>
        <translation>Str. min</translation>
    </message>
    <message>
        <source>当日ﾋｯﾄ</source>
        <translation>Day hits</translation>
    </message>
    <message>
        <source>当日強度</source>
        <translation>Day str.</translation>
    </message>
    <message>
        <source>状態</source>
        <translation>State</translation>
    </message>
    <message>
        <source>デコーダー</source>
        <translation>Decoder</translation>
    </message>
    <message>
        <source>受信行/分</source>
        <translation>Lines/min</translation>
    </message>
    <message>
        <source>レコード</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>ノイズ行 (レコードでない)</source>
        <translation>Noise lines (not records)</translation>
    </message>
    <message>
        <source>時計設定前のレコード</source>
        <translation>Records before the clock was set</translation>
    </message>
    <message>
        <source>デコーダーのリセット</source>
        <translation>Decoder resets</translation>
    </message>
    <message>
        <source>最終レコード</source>
        <translation>Last record</translation>
    </message>
    <message>
        <source>トランスポンダー (直近%1回の通過)</source>
        <translation>Transponders (last %1 passings)</translation>
    </message>
    <message>
        <source>%1 (直近1分 %2%)</source>
        <translation>%1 (last minute %2%)</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>%1 秒前</source>
        <translation>%1 s ago</translation>
    </message>
    <message>
        <source>弱い: 直近%1回の中央値がヒット %2・強度 %3 未満、または (%4回目の通過から) 当日中央値の60%未満。%5回続けて良好に戻るまで表示します。</source>
        <translation>Weak: the median of the last %1 passings is below %2 hits or strength %3, or (from passing %4 on) below 60% of the day&apos;s median. Shown until %5 good passings in a row.</translation>
    </message>
    <message>
        <source>回復待ち</source>
        <translation>recovering</translation>
    </message>
    <message>
        <source>▼ 弱い (%1)</source>
        <translation>▼ Weak (%1)</translation>
    </message>
    <message>
        <source>良好</source>
        <translation>Good</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>この使い方を表示する。</source>
        <translation>Displays this help.</translation>
    </message>
    <message>
        <source>バージョンを表示する。</source>
        <translation>Displays the version.</translation>
    </message>
    <message>
        <source>Lapdesk.ini と Lapdesk.db を置くデータフォルダ。</source>
        <translation>The data folder that holds Lapdesk.ini and Lapdesk.db.</translation>
    </message>
    <message>
        <source>デコーダーのシリアルデバイス (設定のポート番号の代わりに使う)。</source>
        <translation>The decoder&apos;s serial device (instead of the port number of the settings).</translation>
    </message>
    <message>
        <source>起動してすぐに「実行」と同じく計測画面を開く。</source>
        <translation>Opens the timing window at once, as the launcher&apos;s start button does.</translation>
    </message>
    <message>
        <source>疑似端末上の模擬デコーダーで計測する (--start を含む。デモ車をライダー登録する)。</source>
        <translation>Times a simulated decoder on a pseudo-terminal (implies --start; registers the demo cars as riders).</translation>
    </message>
    <message>
        <source>記録したデコーダーのデータ (またはデータフォルダの journal/ にあるデコーダー記録) を画面なしで計測し、日次保存して終了する。既に保存済みの通過は取り込まない。</source>
        <translation>Times a recorded decoder capture (or a decoder journal in the data folder&apos;s journal/) without a window, archives the day and exits. Passings already stored are skipped.</translation>
    </message>
    <message>
        <source>--replay と共に: アナウンスを1行ずつ FILE に書く。</source>
        <translation>With --replay: writes the announcements to FILE, one a line.</translation>
    </message>
    <message>
        <source>TEXT をデータフォルダの音声設定で読み上げて --wav に書き、終了する。</source>
        <translation>Speaks TEXT with the data folder&apos;s voice settings into --wav and exits.</translation>
    </message>
    <message>
        <source>--speak と共に: 書き出す WAV ファイル。</source>
        <translation>With --speak: the WAV file to write.</translation>
    </message>
    <message>
        <source>計測画面の PAGE を画面なしで描いて --png に書き、終了する (ポートは開かない)。PAGE: %1</source>
        <translation>Draws the page PAGE of the timing window without a screen into --png and exits (no port is opened). PAGE: %1</translation>
    </message>
    <message>
        <source>--snapshot と共に: 書き出す PNG ファイル。</source>
        <translation>With --snapshot: the PNG file to write.</translation>
    </message>
    <message>
        <source>--snapshot と共に: 計測画面の大きさ (省略時は 1000x724)。</source>
        <translation>With --snapshot: the size of the timing window (1000x724 if not given).</translation>
    </message>
    <message>
        <source>画面なしで計測する: デコーダー (--port か --simulate)・データベース・音声・デコーダー記録・ライブ表示 (--web か設定)。SIGTERM (Ctrl+C) で「閉じる」と同じく日次保存して終了する。</source>
        <translation>Times without a window: decoder (--port or --simulate), database, voice, decoder journal, live view (--web or the settings). SIGTERM (Ctrl+C) archives the day as closing the timing window does, and exits.</translation>
    </message>
    <message>
        <source>--speak と共に: 言葉の後に再生遅延タイムをおいて続けるサウンド (WAV)。</source>
        <translation>With --speak: a sound (WAV) that follows the words after the playback delay.</translation>
    </message>
</context>
<context>
    <name>PasswordField</name>
    <message>
        <source>入力した文字を表示</source>
        <translation>Show what was typed</translation>
    </message>
</context>
<context>
    <name>PasswordPanel</name>
    <message>
        <source>確認しています…</source>
        <translation>Checking…</translation>
    </message>
    <message>
        <source>パスワード</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>パスワードが違います。</source>
        <translation>Wrong password.</translation>
    </message>
</context>
<context>
    <name>PastDayBox</name>
    <message>
        <source>過去のデータを当日のデータに変更</source>
        <translation>Move a past day&apos;s data to today</translation>
    </message>
    <message>
        <source>%1 は当日です。変更するデータはありません。</source>
        <translation>%1 is today. There is no data to move.</translation>
    </message>
    <message>
        <source>%1 のデータはありません。</source>
        <translation>There is no data for %1.</translation>
    </message>
    <message>
        <source>確認してください。</source>
        <translation>Please confirm.</translation>
    </message>
    <message>
        <source>%1 のデータ %2 件を当日（%3）のデータに変更しました。
変更前のデータ: %4</source>
        <translation>%2 records of %1 moved to today (%3).
Data before the change: %4</translation>
    </message>
    <message>
        <source>過去のデータを当日のデータに変更できませんでした。</source>
        <translation>Could not move the past day&apos;s data to today.</translation>
    </message>
</context>
<context>
    <name>PersonalSettingsPanel</name>
    <message>
        <source>パスワードを入力しエンターキーをおしてください。</source>
        <translation>Enter your password and press Enter.</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>設定していない場合はそのままエンターキーを押します。</source>
        <translation>If you have none, just press Enter.</translation>
    </message>
    <message>
        <source>データ表示</source>
        <translation>Data display</translation>
    </message>
    <message>
        <source>アナウンス</source>
        <translation>Announcement</translation>
    </message>
    <message>
        <source>パスワードを設定していない場合は空白のままエンターキーを押します。</source>
        <translation>If you have no password, leave this empty and press Enter.</translation>
    </message>
    <message>
        <source>パスワード</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>変更パスワード</source>
        <translation>New password</translation>
    </message>
    <message>
        <source>１</source>
        <translation>1</translation>
    </message>
    <message>
        <source>２</source>
        <translation>2</translation>
    </message>
    <message>
        <source>パスワードを変更する場合は１と２に入力してください。</source>
        <translation>To change the password, type it in 1 and 2.</translation>
    </message>
    <message>
        <source>パスワードが違います。</source>
        <translation>Wrong password.</translation>
    </message>
    <message>
        <source>個人設定を保存できませんでした。
%1</source>
        <translation>Could not save the personal settings.
%1</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>RegistrationPage</name>
    <message>
        <source>新規登録処理</source>
        <translation>New registration</translation>
    </message>
    <message>
        <source>氏名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>読み</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>クラス</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>新規登録</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>左表の名前欄をｸﾘｯｸ後[Enter」を押すと</source>
        <translation>Click a name at left, then press Enter</translation>
    </message>
    <message>
        <source>設定画面のアナウンス選手一覧で選んだTPIDがここに入ります。</source>
        <translation>The TPID picked in the announced riders&apos; list of Settings comes here.</translation>
    </message>
    <message>
        <source>管理者パスワード</source>
        <translation>Admin password</translation>
    </message>
    <message>
        <source>パスワードが違います。</source>
        <translation>Wrong password.</translation>
    </message>
    <message>
        <source>TPIDを入力してください。</source>
        <translation>Please enter the TPID.</translation>
    </message>
    <message>
        <source>登録できませんでした。
%1</source>
        <translation>Could not register.
%1</translation>
    </message>
    <message>
        <source>トランスポンダーＩＤ %1 の登録が完了しました。</source>
        <translation>Transponder %1 is registered.</translation>
    </message>
</context>
<context>
    <name>ReportOptions</name>
    <message>
        <source>データフォルダ。</source>
        <translation>The data folder.</translation>
    </message>
    <message>
        <source>laps (ラップタイム) または clap (連続ラップ) の帳票を PDF に書く。</source>
        <translation>Writes the laps (lap times) or clap (consecutive laps) report to a PDF.</translation>
    </message>
    <message>
        <source>選手の計測データをテキスト (CSV) に書き出す。</source>
        <translation>Writes the rider&apos;s timing data to a text file (CSV).</translation>
    </message>
    <message>
        <source>トランスポンダーID。</source>
        <translation>The transponder ID.</translation>
    </message>
    <message>
        <source>対象日付 (最初の日)。</source>
        <translation>The date (the first day).</translation>
    </message>
    <message>
        <source>対象日付 (最後の日)。</source>
        <translation>The date (the last day).</translation>
    </message>
    <message>
        <source>印刷対象日付。</source>
        <translation>The date to print.</translation>
    </message>
    <message>
        <source>計測周回数 (2〜5)。</source>
        <translation>The number of laps of a run (2 to 5).</translation>
    </message>
    <message>
        <source>クラス (省略時は全表示)。</source>
        <translation>The class (every class if not given).</translation>
    </message>
    <message>
        <source>書き出す PDF ファイル。</source>
        <translation>The PDF file to write.</translation>
    </message>
    <message>
        <source>書き出すテキストファイル。</source>
        <translation>The text file to write.</translation>
    </message>
</context>
<context>
    <name>ReportText</name>
    <message>
        <source>無</source>
        <translation>X</translation>
    </message>
    <message>
        <source>ヘッダー イメージ %1 を読み込めないため、ヘッダー イメージなしで印刷します。</source>
        <translation>The header picture %1 cannot be read; printing without it.</translation>
    </message>
    <message>
        <source>フッター イメージ %1 を読み込めないため、フッター イメージなしで印刷します。</source>
        <translation>The footer picture %1 cannot be read; printing without it.</translation>
    </message>
    <message>
        <source>ライブ表示（スマートフォン）</source>
        <translation>Live view (smartphone)</translation>
    </message>
    <message>
        <source>氏名 ：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>クラス :</source>
        <translation>Class :</translation>
    </message>
    <message>
        <source>過去最高 :</source>
        <translation>Best ever :</translation>
    </message>
    <message>
        <source>↓ 計測日 %1 ↓</source>
        <translation>↓ Timed on %1 ↓</translation>
    </message>
    <message>
        <source>通過時刻</source>
        <translation>Passed at</translation>
    </message>
    <message>
        <source>周回数</source>
        <translation>Lap</translation>
    </message>
    <message>
        <source>周回タイム</source>
        <translation>Lap time</translation>
    </message>
    <message>
        <source>差</source>
        <translation>Diff.</translation>
    </message>
    <message>
        <source>トータル</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>ﾋﾟﾘ
ｵﾄﾞ</source>
        <translation>Per
iod</translation>
    </message>
    <message>
        <source>計測日付：</source>
        <translation>Date :</translation>
    </message>
    <message>
        <source>連続周回数：%1 周</source>
        <translation>Run of %1 laps</translation>
    </message>
    <message>
        <source>クラス：%1</source>
        <translation>Class : %1</translation>
    </message>
    <message>
        <source>１周目</source>
        <translation>Lap 1</translation>
    </message>
    <message>
        <source>２周目</source>
        <translation>Lap 2</translation>
    </message>
    <message>
        <source>３周目</source>
        <translation>Lap 3</translation>
    </message>
    <message>
        <source>４周目</source>
        <translation>Lap 4</translation>
    </message>
    <message>
        <source>５周目</source>
        <translation>Lap 5</translation>
    </message>
    <message>
        <source>選手名</source>
        <translation>Rider</translation>
    </message>
    <message>
        <source>周回</source>
        <translation>Laps</translation>
    </message>
    <message>
        <source>連続計測タイム</source>
        <translation>Run time</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>%1 に書き込めません: %2</source>
        <translation>Cannot write to %1: %2</translation>
    </message>
    <message>
        <source>全表示</source>
        <translation>All classes</translation>
    </message>
</context>
<context>
    <name>RiderAdminPanel</name>
    <message>
        <source>氏名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>読み</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>登録</source>
        <comment>column</comment>
        <translation>Reg.</translation>
    </message>
    <message>
        <source>音声</source>
        <translation>Say</translation>
    </message>
    <message>
        <source>クラス</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>ライダー</source>
        <translation>Riders</translation>
    </message>
    <message>
        <source>名前・読み・TPID</source>
        <translation>Name, reading, TPID</translation>
    </message>
    <message>
        <source>未登録のみ</source>
        <translation>Unregistered only</translation>
    </message>
    <message>
        <source>表の右クリックでデータの削除</source>
        <translation>Right-click a row to delete it</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>テキストから取り込み</source>
        <translation>Import from text</translation>
    </message>
    <message>
        <source>テキストへ書き出し</source>
        <translation>Export to text</translation>
    </message>
    <message>
        <source>ライダー編集</source>
        <translation>Edit rider</translation>
    </message>
    <message>
        <source>正式登録</source>
        <translation>Registered</translation>
    </message>
    <message>
        <source>音声処理</source>
        <translation>Announced</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>番号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>登録</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>ライダー一覧を表示できませんでした。</source>
        <translation>Could not show the rider list.</translation>
    </message>
    <message>
        <source>ライダーを検索できませんでした。</source>
        <translation>Could not search the riders.</translation>
    </message>
    <message>
        <source>ライダーを登録できませんでした。</source>
        <translation>Could not save the rider.</translation>
    </message>
    <message>
        <source>トランスポンダーナンバー %1、氏名 %2 を削除してよろしいですか？</source>
        <translation>Delete transponder %1, name %2?</translation>
    </message>
    <message>
        <source>ライダーを削除できませんでした。</source>
        <translation>Could not delete the rider.</translation>
    </message>
    <message>
        <source>よろしいですか？</source>
        <translation>Are you sure?</translation>
    </message>
    <message>
        <source>テキストファイルからデータをインポートします。</source>
        <translation>Riders will be imported from a text file.</translation>
    </message>
    <message>
        <source>CSV (*.csv *.CSV);;すべて (*)</source>
        <translation>CSV (*.csv *.CSV);;All files (*)</translation>
    </message>
    <message>
        <source>取り込めませんでした。ライダーは追加されていません。</source>
        <translation>Could not import. No rider was added.</translation>
    </message>
    <message>
        <source>CSV (*.CSV *.csv);;すべて (*)</source>
        <translation>CSV (*.CSV *.csv);;All files (*)</translation>
    </message>
    <message>
        <source>%1 に書き出せませんでした。</source>
        <translation>Could not write to %1.</translation>
    </message>
    <message>
        <source>ライダーリストを書き出しました: %1</source>
        <translation>Rider list written: %1</translation>
    </message>
</context>
<context>
    <name>RiderAnnounceList</name>
    <message>
        <source>アナウンス選手</source>
        <translation>Announced riders</translation>
    </message>
    <message>
        <source>ライダー（選んで Enter で右へ）</source>
        <translation>Riders (pick one, Enter fills in the form)</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>読上げ</source>
        <translation>Say</translation>
    </message>
</context>
<context>
    <name>TFimg</name>
    <message>
        <source>画像 (%1)</source>
        <translation>Pictures (%1)</translation>
    </message>
    <message>
        <source>イメージ</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>ヘッダー イメージ</source>
        <translation>Header picture</translation>
    </message>
    <message>
        <source>フッター イメージ</source>
        <translation>Footer picture</translation>
    </message>
    <message>
        <source>登録</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>取消し</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>%1 を読み込めません。</source>
        <translation>Cannot read %1.</translation>
    </message>
    <message>
        <source>%1 は画像として読み込めません: %2</source>
        <translation>%1 cannot be read as a picture: %2</translation>
    </message>
</context>
<context>
    <name>TFpassw</name>
    <message>
        <source>パスワードを入力し、エンターキーを押してください。</source>
        <translation>Enter your password and press Enter.</translation>
    </message>
    <message>
        <source>設定していない場合はそのままエンターキーを押します。</source>
        <translation>If you have none, just press Enter.</translation>
    </message>
    <message>
        <source>パスワードが違います。</source>
        <translation>Wrong password.</translation>
    </message>
</context>
</TS>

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
    <message>
        <source>声質</source>
        <comment>which voice speaks</comment>
        <translation>Speaker</translation>
    </message>
    <message>
        <source>声質</source>
        <comment>timbre slider</comment>
        <translation>Timbre</translation>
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
    <message>
        <source>バックアップ</source>
        <translation>Back up</translation>
    </message>
    <message>
        <source>バックアップを作りました: %1</source>
        <translation>Backup made: %1</translation>
    </message>
</context>
<context>
    <name>AdminPassword</name>
    <message>
        <source>管理者パスワードのファイル %1 が正しくありません（%2）。マスターパスワードで開き、パスワードを設定し直してください。</source>
        <translation>The administrator password file %1 is not usable (%2). Open with the master password and set the password again.</translation>
    </message>
    <message>
        <source>通常のファイルではありません</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>libsodium を初期化できません</source>
        <translation>libsodium cannot be initialized</translation>
    </message>
    <message>
        <source>パスワードのハッシュではありません</source>
        <translation>not a password hash</translation>
    </message>
    <message>
        <source>libsodium を初期化できません。</source>
        <translation>libsodium cannot be initialized.</translation>
    </message>
    <message>
        <source>パスワードのハッシュを作れませんでした（メモリ不足）。</source>
        <translation>Could not make the password hash (out of memory).</translation>
    </message>
    <message>
        <source>パスワードを保存できませんでした。
%1
%2</source>
        <translation>Could not save the password.
%1
%2</translation>
    </message>
</context>
<context>
    <name>AdminPasswordCheck</name>
    <message>
        <source>パスワードの間違いが続いたため、%1 秒待ってから確認します…</source>
        <translation>Wrong passwords in a row: checking in %1 s…</translation>
    </message>
    <message>
        <source>確認しています…</source>
        <translation>Checking…</translation>
    </message>
</context>
<context>
    <name>BadInputLog</name>
    <message>
        <source>%1 +%2 (計 %3)</source>
        <translation>%1 +%2 (%3 in all)</translation>
    </message>
    <message>
        <source>ノイズ行</source>
        <translation>noise lines</translation>
    </message>
    <message>
        <source>時刻が読めないレコード</source>
        <translation>records without a readable time</translation>
    </message>
    <message>
        <source>重複したレコード</source>
        <translation>duplicated records</translation>
    </message>
    <message>
        <source>時計設定前のレコード</source>
        <translation>records before the clock was set</translation>
    </message>
    <message>
        <source>デコーダーからの入力: %1</source>
        <translation>Decoder input: %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>BulkCopy</name>
    <message>
        <source>テーブルがありません: %1</source>
        <translation>No such table: %1</translation>
    </message>
</context>
<context>
    <name>ClapPrintPage</name>
    <message>
        <source>印刷対象日付</source>
        <translation>Date to print</translation>
    </message>
    <message>
        <source>計測周回数</source>
        <translation>Laps in a run</translation>
    </message>
    <message>
        <source>上記リストをクリックし、個別データ表示</source>
        <translation>Click a rider above to show their data</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>全選手対象</source>
        <translation>All riders</translation>
    </message>
    <message>
        <source>選手をクリックするか、クラスを選んでください。</source>
        <translation>Click a rider or choose a class.</translation>
    </message>
    <message>
        <source>全表示</source>
        <translation>All classes</translation>
    </message>
    <message>
        <source>%1  %2 (%3)  連続 %4 周の全計測、速い順</source>
        <translation>%1  %2 (%3)  every run of %4 laps, fastest first</translation>
    </message>
    <message>
        <source>%1  全選手の連続 %2 周のベスト、速い順（クラス: %3）</source>
        <translation>%1  each rider&apos;s best run of %2 laps, fastest first (class: %3)</translation>
    </message>
    <message>
        <source>連続ラップ %1 %2</source>
        <translation>Runs %1 %2</translation>
    </message>
    <message>
        <source>連続ラップ 全選手</source>
        <translation>Runs, all riders</translation>
    </message>
    <message>
        <source>データを読み出せませんでした。
%1</source>
        <translation>Could not read the data.
%1</translation>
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
    <name>ColourMenu</name>
    <message>
        <source>背景</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>ハイライト背景</source>
        <translation>Highlight background</translation>
    </message>
    <message>
        <source>ハイライト文字</source>
        <translation>Highlight text</translation>
    </message>
    <message>
        <source>ピリオド背景</source>
        <translation>Period background</translation>
    </message>
    <message>
        <source>ピリオド文字</source>
        <translation>Period text</translation>
    </message>
    <message>
        <source>Lap削除済み背景</source>
        <translation>Struck-out lap background</translation>
    </message>
    <message>
        <source>Lap削除済み</source>
        <translation>Struck-out lap text</translation>
    </message>
    <message>
        <source>ピリオド削除済み背景</source>
        <translation>Struck-out period background</translation>
    </message>
    <message>
        <source>ピリオド削除済み文字</source>
        <translation>Struck-out period text</translation>
    </message>
</context>
<context>
    <name>CommMessage</name>
    <message>
        <source>ポートは、すでにオープンされています</source>
        <translation>The port is already open</translation>
    </message>
    <message>
        <source>ポートをオープンできませんでした</source>
        <translation>Could not open the port</translation>
    </message>
    <message>
        <source>送信用スレッドを生成できませんでした</source>
        <translation>Could not start the sending thread</translation>
    </message>
    <message>
        <source>受信用スレッドを生成できませんでした</source>
        <translation>Could not start the receiving thread</translation>
    </message>
    <message>
        <source>通信速度の設定でエラーが発生しました</source>
        <translation>Error setting the baud rate</translation>
    </message>
    <message>
        <source>通信ビット数の設定でエラーが発生しました</source>
        <translation>Error setting the data bits</translation>
    </message>
    <message>
        <source>通信パリティチェックの設定でエラーが発生しました</source>
        <translation>Error setting the parity</translation>
    </message>
    <message>
        <source>通信ストップビット数の設定でエラーが発生しました</source>
        <translation>Error setting the stop bits</translation>
    </message>
    <message>
        <source>通信フロー制御の設定で失敗しました</source>
        <translation>Could not set the flow control</translation>
    </message>
    <message>
        <source>通信タイムアウト時間の設定で失敗しました</source>
        <translation>Could not set the timeouts</translation>
    </message>
    <message>
        <source>通信用ポートのバッファを準備できませんでした</source>
        <translation>Could not prepare the port&apos;s buffers</translation>
    </message>
    <message>
        <source>%1 というデバイスはありません。デコーダーのUSBアダプターが差し込まれているか、ポートの指定が正しいかを確認してください。</source>
        <translation>There is no device %1. Check that the decoder&apos;s USB adapter is plugged in and that the port is set right.</translation>
    </message>
    <message>
        <source>%1 はシリアルデバイスではありません。デコーダーをつないだポートを指定してください。</source>
        <translation>%1 is not a serial device. Choose the port the decoder is connected to.</translation>
    </message>
    <message>
        <source>%1 は他のプログラムが使用中です。そのプログラムを終了してから再接続してください。</source>
        <translation>%1 is in use by another program. Close that program, then connect again.</translation>
    </message>
    <message>
        <source>%1 を開く権限がありません。このユーザーを dialout グループに入れてください（sudo usermod -aG dialout ユーザー名 を実行して、ログインし直します）。</source>
        <translation>No permission to open %1. Add this user to the dialout group (run sudo usermod -aG dialout USERNAME, then log in again).</translation>
    </message>
    <message>
        <source>%1 を開けません: %2</source>
        <translation>Cannot open %1: %2</translation>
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
    <message>
        <source>%1 には何も書き出していません。名前などを直してからもう一度書き出してください。</source>
        <translation>Nothing was written to %1. Correct the names or other values and export again.</translation>
    </message>
    <message>
        <source>日次バックアップを作りました: %1</source>
        <translation>Day's backup made: %1</translation>
    </message>
    <message>
        <source>日次バックアップを作れませんでした: %1</source>
        <translation>Could not make the day's backup: %1</translation>
    </message>
</context>
<context>
    <name>DataDir</name>
    <message>
        <source>データフォルダ %1 はファイルです。フォルダを指定してください (--data-dir)。</source>
        <translation>The data folder %1 is a file. Give a folder (--data-dir).</translation>
    </message>
    <message>
        <source>データフォルダ %1 を作成できません。場所と書き込み権限を確認してください。</source>
        <translation>Cannot create the data folder %1. Check the location and the write permission.</translation>
    </message>
    <message>
        <source>データフォルダ %1 に書き込めません。書き込み権限を確認してください。</source>
        <translation>Cannot write to the data folder %1. Check the write permission.</translation>
    </message>
</context>
<context>
    <name>DataDirLock</name>
    <message>
        <source>データフォルダ %1 は別の Kyte Practice (プロセス %2) が使用中です。同じフォルダで二つ同時には計測できません。</source>
        <translation>The data folder %1 is in use by another Kyte Practice (process %2). Two cannot time in the same folder at once.</translation>
    </message>
    <message>
        <source>データフォルダ %1 に書き込む権限がありません。フォルダの権限を確認するか、--data-dir で別のフォルダを指定してください。</source>
        <translation>No permission to write to the data folder %1. Check the folder&apos;s permissions, or give another folder with --data-dir.</translation>
    </message>
    <message>
        <source>データフォルダ %1 のディスクがいっぱいです。不要なファイルを消して空きを作ってください。</source>
        <translation>The disk of the data folder %1 is full. Delete files you do not need to make room.</translation>
    </message>
    <message>
        <source>データフォルダ %1 をロックできません。書き込みできるか確認してください。</source>
        <translation>Cannot lock the data folder %1. Check that it can be written to.</translation>
    </message>
</context>
<context>
    <name>Database</name>
    <message>
        <source>フォルダ</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>デバイスなどの特殊なファイル</source>
        <translation>a device or other special file</translation>
    </message>
    <message>
        <source>%1 (%2) へのリンク</source>
        <translation>a link to %1 (%2)</translation>
    </message>
    <message>
        <source>存在しない %1 へのリンク</source>
        <translation>a link to %1, which does not exist</translation>
    </message>
    <message>
        <source>データベースファイル %1 は通常のファイルではなく、%2です。ここには計測データを保存できないため、起動しません。%1 を移すか消して、通常のファイルにしてください。</source>
        <extracomment>%2 names what the path is instead: a folder, a device, a link.</extracomment>
        <translation>The database file %1 is not a regular file but %2. Timing data cannot be stored there, so the program does not start. Move or delete %1 so that a regular file can take its place.</translation>
    </message>
    <message>
        <source>データフォルダを作成できません: %1</source>
        <translation>Cannot create the data folder: %1</translation>
    </message>
    <message>
        <source>データベースファイル %1 を開けません。ファイルはそのまま残してあります。
データフォルダの書き込み権限とディスクの空きを確認してください。</source>
        <translation>Cannot open the database file %1. The file has been left as it is.
Check the write permission of the data folder and the free disk space.</translation>
    </message>
    <message>
        <source>データベースファイル %1 を開けません。ファイルはそのまま残してあります。
%2</source>
        <extracomment>%2 is what the engine&apos;s error code says of the file.</extracomment>
        <translation>Cannot open the database file %1. The file has been left as it is.
%2</translation>
    </message>
    <message>
        <source>データベース %1 の表 %2 は古い形式か壊れています (列 %3 が使えません)。ファイルは変更していません。バックアップから戻すか、データフォルダを別の場所に移して新しく始めてください。</source>
        <translation>Table %2 of the database %1 has an old layout or is damaged (column %3 cannot be used). The file has not been changed. Restore a backup, or move the data folder elsewhere and start afresh.</translation>
    </message>
    <message>
        <source>SQLite を開けません。</source>
        <translation>Cannot open SQLite.</translation>
    </message>
    <message>
        <source>データベース %1 の表 %2 は古い形式か壊れています (列 %3 がありません)。ファイルは変更していません。バックアップから戻すか、データフォルダを別の場所に移して新しく始めてください。</source>
        <translation>Table %2 of the database %1 has an old layout or is damaged (column %3 is missing). The file has not been changed. Restore a backup, or move the data folder elsewhere and start afresh.</translation>
    </message>
    <message>
        <source>データベース %1 の表を修復できませんでした。ファイルは変更していません。バックアップから戻すか、データフォルダを別の場所に移して新しく始めてください。
詳細: %2</source>
        <translation>Could not repair the tables of the database %1. The file has not been changed. Restore a backup, or move the data folder elsewhere and start afresh.
Details: %2</translation>
    </message>
</context>
<context>
    <name>DatabaseBackup</name>
    <message>
        <source>バックアップを作成できませんでした。処理は行っていません。</source>
        <translation>Could not make a backup. Nothing has been done.</translation>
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
    <name>DbError</name>
    <message>
        <source>%1
詳細: %2</source>
        <translation>%1
Details: %2</translation>
    </message>
    <message>
        <source>ディスクがいっぱいで書き込めません。不要なファイルを消して空きを作ってください。通過記録は保持され、空きができると保存されます。</source>
        <translation>The disk is full. Delete files you do not need to make room. The passings are kept and stored once there is room.</translation>
    </message>
    <message>
        <source>データベースファイルが壊れています。バックアップから戻すか、サポートに連絡してください。</source>
        <translation>The database file is damaged. Restore a backup or contact support.</translation>
    </message>
    <message>
        <source>データベースファイルに書き込めません。データフォルダとファイルの書き込み権限を確認してください。</source>
        <translation>Cannot write to the database file. Check the write permissions of the data folder and the file.</translation>
    </message>
    <message>
        <source>データベースを別のプログラムが使っています。そのプログラムを閉じてください。</source>
        <translation>Another program is using the database. Close that program.</translation>
    </message>
    <message>
        <source>ディスクの読み書きに失敗しました。ディスクやUSBメモリの接続を確認してください。</source>
        <translation>Reading or writing the disk failed. Check the connection of the disk or USB stick.</translation>
    </message>
    <message>
        <source>データベースの処理に失敗しました。</source>
        <translation>The database operation failed.</translation>
    </message>
</context>
<context>
    <name>DecoderJournal</name>
    <message>
        <source>デコーダー記録のフォルダ %1 を作れません。</source>
        <translation>Cannot create the decoder journal folder %1.</translation>
    </message>
    <message>
        <source>デコーダー記録 %1 を開けません: %2</source>
        <translation>Cannot open the decoder journal %1: %2</translation>
    </message>
    <message>
        <source>デコーダー記録 %1 に書けません: %2</source>
        <translation>Cannot write to the decoder journal %1: %2</translation>
    </message>
    <message>
        <source>デコーダー記録 %1 をディスクに書けません: %2</source>
        <translation>Cannot write the decoder journal %1 to the disk: %2</translation>
    </message>
    <message>
        <source>デコーダー記録ではありません。</source>
        <translation>This is not a decoder journal.</translation>
    </message>
    <message>
        <source>デコーダー記録の形式 %1 には対応していません。</source>
        <translation>Decoder journal format %1 is not supported.</translation>
    </message>
    <message>
        <source>デコーダー記録の日付が読めません: %1</source>
        <translation>Cannot read the date of the decoder journal: %1</translation>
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
        <source>パスワードが違います。</source>
        <translation>Wrong password.</translation>
    </message>
</context>
<context>
    <name>GridColumn</name>
    <message>
        <source>氏名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>計測時刻</source>
        <translation>Timed at</translation>
    </message>
    <message>
        <source>計測ﾀｲﾑ</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>クラス</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>ﾗｯﾌﾟﾀｲﾑ</source>
        <translation>Lap time</translation>
    </message>
    <message>
        <source>ﾄｰﾀﾙﾀｲﾑ</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>ｸﾗｽ</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>通過時刻</source>
        <translation>Passed at</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Lﾀｲﾑ</source>
        <translation>Lap time</translation>
    </message>
    <message>
        <source>ﾋﾟﾘｵﾄﾞﾀｲﾑ</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Cﾀｲﾑ</source>
        <translation>Run time</translation>
    </message>
</context>
<context>
    <name>GuardedTcpServer</name>
    <message>
        <source>リクエストが大きすぎます。</source>
        <translation>The request is too large.</translation>
    </message>
    <message>
        <source>リクエストが時間内に届きませんでした。</source>
        <translation>The request did not arrive in time.</translation>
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
    <message>
        <source>時刻が読めないレコード</source>
        <translation>Records without a readable time</translation>
    </message>
    <message>
        <source>重複したレコード</source>
        <translation>Duplicated records</translation>
    </message>
</context>
<context>
    <name>LiveViewSwitch</name>
    <message>
        <source>ライブ表示のポート番号には 1〜65535 の整数を入力してください。</source>
        <translation>Enter a whole number from 1 to 65535 as the live view&apos;s port.</translation>
    </message>
</context>
<context>
    <name>Maintenance</name>
    <message>
        <source>トランザクションを始める文は実行できません。変更は元に戻しました。</source>
        <translation>A statement that begins a transaction cannot be run here. The changes have been undone.</translation>
    </message>
    <message>
        <source>%1 のデータを当日のデータに変更します。よろしいですか？</source>
        <translation>The data of %1 will become today&apos;s data. Go ahead?</translation>
    </message>
    <message>
        <source>%1 のデータを削除します。</source>
        <translation>The data of %1 will be deleted.</translation>
    </message>
    <message>
        <source>%1 の無効処理をしたデータを正規のデータとして復活させます。</source>
        <translation>The laps struck out on %1 will be restored as regular data.</translation>
    </message>
    <message>
        <source>データ数は%1 件有ります。処理を実行してよろしいですか？</source>
        <translation>Number of records: %1. Go ahead?</translation>
    </message>
    <message>
        <source>%1/%2 レコードを処理中</source>
        <translation>Processing records: %1/%2</translation>
    </message>
</context>
<context>
    <name>MeasurementPage</name>
    <message>
        <source>通過漏れ?</source>
        <translation>Missed?</translation>
    </message>
</context>
<context>
    <name>OldDataConversion</name>
    <message>
        <source>旧データの変換を中止しました。データは変わっていません。</source>
        <translation>The conversion of old data was stopped. The data has not changed.</translation>
    </message>
    <message>
        <source>変換中に計測データが変わり続けたため、変換を行いませんでした。計測の少ない時にもう一度実行してください。</source>
        <translation>The timing data kept changing during the conversion, so nothing was converted. Run it again when there is less timing going on.</translation>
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
    <name>PageFactory</name>
    <message>
        <source>計測</source>
        <translation>Timing</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>管理１</source>
        <translation>Admin 1</translation>
    </message>
    <message>
        <source>計測データ</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>管理２</source>
        <translation>Admin 2</translation>
    </message>
    <message>
        <source>ﾕｰｻﾞｰ登録</source>
        <translation>Riders</translation>
    </message>
    <message>
        <source>印刷連続Lap</source>
        <translation>Run print</translation>
    </message>
    <message>
        <source>デコーダー状態</source>
        <translation>Decoder status</translation>
    </message>
</context>
<context>
    <name>PageTexts</name>
    <message>
        <source>ライブ計測</source>
        <translation>Live timing</translation>
    </message>
    <message>
        <source>通過</source>
        <translation>Passings</translation>
    </message>
    <message>
        <source>ランキング</source>
        <translation>Ranking</translation>
    </message>
    <message>
        <source>自分のラップ</source>
        <translation>My laps</translation>
    </message>
    <message>
        <source>ラップタイム</source>
        <translation>Lap time</translation>
    </message>
    <message>
        <source>ピリオド</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>%1連続</source>
        <translation>Run of %1 laps</translation>
    </message>
    <message>
        <source>クラス (空欄で全表示)</source>
        <translation>Class (empty: all)</translation>
    </message>
    <message>
        <source>ベスト</source>
        <translation>Bests</translation>
    </message>
    <message>
        <source>ライダーを選ぶ</source>
        <translation>Choose a rider</translation>
    </message>
    <message>
        <source>トランスポンダー番号</source>
        <translation>Transponder number</translation>
    </message>
    <message>
        <source>パスワード (設定した人のみ)</source>
        <translation>Password (if you set one)</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>%1 ・計測中</source>
        <translation>%1 · timing</translation>
    </message>
    <message>
        <source>%1 ・デコーダー待ち</source>
        <translation>%1 · waiting for the decoder</translation>
    </message>
    <message>
        <source>接続できません</source>
        <translation>Cannot connect</translation>
    </message>
    <message>
        <source>平均 %1</source>
        <translation>Average %1</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>通過漏れ?</source>
        <translation>Missed passing?</translation>
    </message>
    <message>
        <source>ベストラップ %1位 / %2人</source>
        <translation>Best lap: %1 of %2</translation>
    </message>
    <message>
        <source>ピリオド %1位 / %2人</source>
        <translation>Period: %1 of %2</translation>
    </message>
    <message>
        <source>言語</source>
        <translation>Language</translation>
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
    <message>
        <source>%1&#x3000;No.%2&#x3000;TPID %3</source>
        <translation>%1  No.%2  TPID %3</translation>
    </message>
    <message>
        <source>(名前なし)</source>
        <translation>(no name)</translation>
    </message>
    <message>
        <source>%1 はリストから消えました。設定は保存していません。</source>
        <translation>%1 is no longer in the list. The settings were not saved.</translation>
    </message>
</context>
<context>
    <name>PrintPage</name>
    <message>
        <source>対象日付をクリック（連続日付の指定も可）</source>
        <translation>Click a date (or drag over several days)</translation>
    </message>
    <message>
        <source>対象日付をクリックします。（連続した指定も可能です。）</source>
        <translation>Click the date. (A range of days is possible too.)</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>トランスポンダーID又は名前で検索が出来ます。</source>
        <translation>Search by transponder ID or name.</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>上記リストをクリックし、個別データ表示</source>
        <translation>Click a row above to show its data</translation>
    </message>
    <message>
        <source>ラップタイム</source>
        <translation>Lap times</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>テキストへ書き出し</source>
        <translation>Export to text</translation>
    </message>
    <message>
        <source>表内のデータをクリックし、対象データを選択してください。</source>
        <translation>Click a row of the table to choose the data first.</translation>
    </message>
    <message>
        <source>ラップタイム %1 %2</source>
        <translation>Lap times %1 %2</translation>
    </message>
    <message>
        <source>CSV ファイル (*.csv *.CSV);;すべてのファイル (*)</source>
        <translation>CSV files (*.csv *.CSV);;All files (*)</translation>
    </message>
    <message>
        <source>データを読み出せませんでした。
%1</source>
        <translation>Could not read the data.
%1</translation>
    </message>
</context>
<context>
    <name>PtyDecoder</name>
    <message>
        <source>疑似端末を開けません: %1</source>
        <translation>Cannot open a pseudo-terminal: %1</translation>
    </message>
</context>
<context>
    <name>ReadOnlyQuery</name>
    <message>
        <source>実行できませんでした。</source>
        <translation>Could not run it.</translation>
    </message>
    <message>
        <source>この欄では読み出し (select) だけを実行できます。</source>
        <translation>Only statements that read (select) can be run here.</translation>
    </message>
    <message>
        <source>実行できませんでした。
%1</source>
        <translation>Could not run it.
%1</translation>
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
    <name>Replay</name>
    <message>
        <source>アナウンスを書き出せません: %1</source>
        <translation>Cannot write the announcements: %1</translation>
    </message>
    <message>
        <source>リプレイ: 通過 %1 件</source>
        <translation>Replay: %1 passings</translation>
    </message>
    <message>
        <source>デコーダー記録は %1 に1日の上限に達しています。それ以後の通過は記録にありません。</source>
        <translation>The decoder journal reached its daily limit at %1. Passings after that are not in it.</translation>
    </message>
    <message>
        <source>デコーダー記録の途中から先が読めません (書きかけで終わっています)。読めたところまでを計測しました。</source>
        <translation>The rest of the decoder journal cannot be read (it ends part-way through). What could be read has been timed.</translation>
    </message>
    <message>
        <source>デコーダーの記録 %1 を読めません: %2</source>
        <translation>Cannot read the decoder recording %1: %2</translation>
    </message>
    <message>
        <source>アナウンスの書き出し先 %1 に書けません: %2</source>
        <translation>Cannot write the announcements to %1: %2</translation>
    </message>
    <message>
        <source>リプレイを始められませんでした。</source>
        <translation>The replay could not start.</translation>
    </message>
    <message>
        <source>リプレイは通過 %1 件で止まりました。それまでの保存分は残っています。</source>
        <translation>The replay stopped at passing %1. What was stored before it is kept.</translation>
    </message>
    <message>
        <source>リプレイ完了: 通過 %1 件、保存 %2 件、保存済みのため省略 %3 件。計測しなかった通過: 未登録 %4 件、会員以外 %5 件、時計設定前 %6 件。読み捨てた行 %7 件 (状態行など)。日次保存しました。</source>
        <translation>Replay finished. Passings: %1, stored: %2, skipped as already stored: %3. Not timed: unregistered %4, not members %5, before the clock was set %6. Lines dropped: %7 (status lines and such). The day has been archived.</translation>
    </message>
    <message>
        <source>保存済みの通過 %1 件は、取り戻した通過の後ろで計測し直しました。</source>
        <translation>%1 stored passing(s) were timed again behind the recovered ones.</translation>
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
    <name>ResultsPage</name>
    <message>
        <source>表内をｸﾘｯｸするとそのユーザーの計測結果が表示されます。</source>
        <translation>Click a row to show that rider&apos;s results.</translation>
    </message>
    <message>
        <source>クラス指定</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>表内をｸﾘｯｸするとそのユーザーの計測結果が表示されます。 表を右クリックすると個人設定が出来ます。</source>
        <translation>Click a row to show that rider&apos;s results. Right-click the table for personal settings.</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Strike out</translation>
    </message>
    <message>
        <source>復元</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>個人設定</source>
        <translation>Personal settings</translation>
    </message>
    <message>
        <source>Ｌａｐタイム順</source>
        <translation>By lap time</translation>
    </message>
    <message>
        <source>ピリオドタイム順</source>
        <translation>By period time</translation>
    </message>
    <message>
        <source>２連続Ｌａｐ計測順</source>
        <translation>By 2-lap run</translation>
    </message>
    <message>
        <source>３連続Ｌａｐ計測順</source>
        <translation>By 3-lap run</translation>
    </message>
    <message>
        <source>４連続Ｌａｐ計測順</source>
        <translation>By 4-lap run</translation>
    </message>
    <message>
        <source>５連続Ｌａｐ計測順</source>
        <translation>By 5-lap run</translation>
    </message>
    <message>
        <source>Lapタイム順</source>
        <translation>By lap time</translation>
    </message>
    <message>
        <source>表示更新の一時停止</source>
        <translation>Pause updates</translation>
    </message>
    <message>
        <source>無効処理</source>
        <translation>Strike out</translation>
    </message>
    <message>
        <source>フォント設定</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>表示文</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>全表示</source>
        <translation>All classes</translation>
    </message>
    <message>
        <source>計測データを表示できませんでした。
%1</source>
        <translation>Could not show the timing data.
%1</translation>
    </message>
    <message>
        <source>この処理を行うには、無効処理をチェックしてから行ってください。</source>
        <translation>Tick &quot;Strike out&quot; first to do this.</translation>
    </message>
    <message>
        <source>無効処理ができませんでした。
%1</source>
        <translation>Could not strike out or restore.
%1</translation>
    </message>
    <message>
        <source>この部分は自由に書き換えが出来ます。文字上を右クリックしてください。</source>
        <translation>You can write anything here: right-click the text.</translation>
    </message>
    <message>
        <source>フォント設定 - 文字の色</source>
        <translation>Font - text color</translation>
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
    <message>
        <source>英語の読み</source>
        <translation>English reading</translation>
    </message>
    <message>
        <source>置き換えて書き出すと、CP932 にない文字は「?」、カンマは「，」、改行は空白になります。</source>
        <translation>Written replaced, a character CP932 lacks becomes &quot;?&quot;, a comma &quot;，&quot; and a line break a space.</translation>
    </message>
    <message>
        <source>置き換えて書き出す</source>
        <translation>Write replaced</translation>
    </message>
    <message>
        <source>書き出しをやめました。</source>
        <translation>The export was cancelled.</translation>
    </message>
    <message>
        <source>「%1」の読みがわかりません。読みを確かめて入力してください。</source>
        <translation>The reading of &quot;%1&quot; is not known. Check the reading and type it.</translation>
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
    <name>RiderList</name>
    <message>
        <source>ライダーリストを取り込みました: %1 人追加、%2 行を飛ばしました。</source>
        <translation>Rider list imported. Riders added: %1, lines skipped: %2.</translation>
    </message>
    <message>
        <source>ライダーリストを取り込みました: %1 人追加。</source>
        <translation>Rider list imported. Riders added: %1.</translation>
    </message>
    <message>
        <source>%1 行目: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>ほか %1 行</source>
        <translation>Lines not shown: %1</translation>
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
        <source>処理</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>登録</source>
        <translation>Registered</translation>
    </message>
    <message>
        <source>クラス</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>パスワード</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>音声</source>
        <translation>Voice</translation>
    </message>
    <message>
        <source>項目が足りません（%1 / %2 項目）</source>
        <translation>Too few fields (%1 of %2)</translation>
    </message>
    <message>
        <source>項目が多すぎます（%1 / %2 項目。氏名などにカンマがありませんか）</source>
        <translation>Too many fields (%1 of %2; is there a comma in a name?)</translation>
    </message>
    <message>
        <source>TPID がありません</source>
        <translation>No TPID</translation>
    </message>
    <message>
        <source>TPID「%1」はトランスポンダー番号ではありません（数字7桁以上）</source>
        <translation>TPID &quot;%1&quot; is not a transponder number (7 or more digits)</translation>
    </message>
    <message>
        <source>TPID %1 は登録済みです</source>
        <translation>TPID %1 is already registered</translation>
    </message>
    <message>
        <source>TPID %1 は %2 行目と重複しています</source>
        <translation>TPID %1 is already on line %2</translation>
    </message>
    <message>
        <source>TPID %1 を %2 に切りました</source>
        <translation>TPID %1 cut to %2</translation>
    </message>
    <message>
        <source>%1を %2 文字に切りました</source>
        <extracomment>%1 is the field: name, reading, class...</extracomment>
        <translation>%1 cut to %2 characters</translation>
    </message>
    <message>
        <source>、</source>
        <extracomment>Between the changes made to one line.</extracomment>
        <translation>; </translation>
    </message>
    <message>
        <source>%1 を読めません: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>リストの構造が違います。</source>
        <translation>This is not a rider list: its structure is different.</translation>
    </message>
    <message>
        <source>NUL 文字があります</source>
        <translation>it holds a NUL character</translation>
    </message>
    <message>
        <source>行の途中に CR があります（行の終わりは CR LF です）</source>
        <translation>a CR inside the line (lines end in CR LF)</translation>
    </message>
    <message>
        <source>%1 の文字として読めないバイトがあります（%2 バイト目）</source>
        <extracomment>%1 is the encoding, %2 the byte&apos;s place in the line (from 1).</extracomment>
        <translation>a byte that is no %1 character (byte %2)</translation>
    </message>
    <message>
        <source>書き出せない文字があります</source>
        <translation>Some characters cannot be written</translation>
    </message>
    <message>
        <source>「%1」</source>
        <extracomment>One character that cannot be written, quoted.</extracomment>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>改行など</source>
        <translation>line break or other control character</translation>
    </message>
    <message>
        <source>ほか %1 件</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>TPNO「%1」は %2 から %3 までの範囲にありません</source>
        <translation>TPNO &quot;%1&quot; is not between %2 and %3</translation>
    </message>
    <message>
        <source>%1は 0 か 1 です（「%2」とあります）</source>
        <extracomment>%1 is the field (表示 or 音声), %2 what the file says.</extracomment>
        <translation>%1 must be 0 or 1 (the file says &quot;%2&quot;)</translation>
    </message>
    <message>
        <source>1 行目がライダーリストの見出しで、文字コードが CP932（Shift_JIS）か UTF-8 のファイルを取り込めます。</source>
        <translation>A file can be imported when its first line is the rider list header and it is in CP932 (Shift_JIS) or UTF-8.</translation>
    </message>
</context>
<context>
    <name>RiderRules</name>
    <message>
        <source>番号は -32768 から 32767 までの整数で入力してください。</source>
        <translation>Enter the number as a whole number from -32768 to 32767.</translation>
    </message>
</context>
<context>
    <name>RidersDisplay</name>
    <message>
        <source>順位</source>
        <translation>Pos.</translation>
    </message>
    <message>
        <source>氏名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>周回</source>
        <translation>Laps</translation>
    </message>
    <message>
        <source>ラスト</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>ベスト</source>
        <translation>Best</translation>
    </message>
    <message>
        <source>大型表示 - Kyte Practice</source>
        <translation>Riders&apos; display - Kyte Practice</translation>
    </message>
    <message>
        <source>%1&#x3000;%2</source>
        <translation>%1   %2</translation>
    </message>
    <message>
        <source>最新の通過</source>
        <translation>Latest passings</translation>
    </message>
    <message>
        <source>ライブ表示 %1</source>
        <translation>Live view %1</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>この部分は自由に書き換えが出来ます。文字上を右クリックしてください。</source>
        <translation>You can write anything here. Right-click on the text to change it.</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>%1…（%2 文字）</source>
        <translation>%1… (%2 characters)</translation>
    </message>
    <message>
        <source>設定ファイルの最小ラップ (Mint) の値「%1」は使えないため、%2 秒にしました。</source>
        <translation>The minimum lap (Mint) &quot;%1&quot; in the settings file cannot be used; it is now %2 seconds.</translation>
    </message>
    <message>
        <source>設定ファイルの最大ラップ (Maxt) の値「%1」は使えないため、%2 秒にしました。</source>
        <translation>The maximum lap (Maxt) &quot;%1&quot; in the settings file cannot be used; it is now %2 seconds.</translation>
    </message>
</context>
<context>
    <name>SettingsInput</name>
    <message>
        <source>最小ラップには0より大きく86400以下の数値（秒）を入力してください。</source>
        <translation>Enter a minimum lap of more than 0 and at most 86400 (seconds).</translation>
    </message>
    <message>
        <source>最大ラップには0より大きく86400以下の数値（秒）を入力してください。</source>
        <translation>Enter a maximum lap of more than 0 and at most 86400 (seconds).</translation>
    </message>
    <message>
        <source>ピリオド時間には整数（秒）を入力してください。</source>
        <translation>Enter the period time as a whole number (seconds).</translation>
    </message>
    <message>
        <source>周毎には1以上の整数を入力してください。</source>
        <translation>Enter a whole number of 1 or more for &quot;every N laps&quot;.</translation>
    </message>
</context>
<context>
    <name>SetupPage</name>
    <message>
        <source>アナウンス選手の設定を保存できませんでした。
%1</source>
        <translation>Could not save which riders are announced.
%1</translation>
    </message>
    <message>
        <source>アナウンス</source>
        <translation>Announcement</translation>
    </message>
    <message>
        <source>ラップタイム</source>
        <translation>Lap time</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>ナンバー</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>周回数</source>
        <translation>Lap count</translation>
    </message>
    <message>
        <source>トータルタイム</source>
        <translation>Total time every</translation>
    </message>
    <message>
        <source>周毎</source>
        <translation>laps</translation>
    </message>
    <message>
        <source>タイム読上げ（秒）</source>
        <translation>Seconds said</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>一桁台のみ</source>
        <translation>Last digit only</translation>
    </message>
    <message>
        <source>タイム読上げ（コンマ以下）</source>
        <translation>Decimals said</translation>
    </message>
    <message>
        <source>３桁</source>
        <translation>3 digits</translation>
    </message>
    <message>
        <source>２桁</source>
        <translation>2 digits</translation>
    </message>
    <message>
        <source>１桁</source>
        <translation>1 digit</translation>
    </message>
    <message>
        <source>有り</source>
        <translation>On</translation>
    </message>
    <message>
        <source>無し</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>計測開始アナウンス</source>
        <translation>Timing start announcement</translation>
    </message>
    <message>
        <source>ショートカットアナウンス</source>
        <translation>Shortcut announcement</translation>
    </message>
    <message>
        <source>ピリオド終了アナウンス</source>
        <translation>Period end announcement</translation>
    </message>
    <message>
        <source>未登録アナウンス</source>
        <translation>Unregistered announcement</translation>
    </message>
    <message>
        <source>ベストアナウンス</source>
        <translation>Best announcements</translation>
    </message>
    <message>
        <source>音声合成</source>
        <translation>Voice</translation>
    </message>
    <message>
        <source>サウンド</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>個人セクションベスト</source>
        <translation>Personal section best</translation>
    </message>
    <message>
        <source>個人ベスト</source>
        <translation>Personal best</translation>
    </message>
    <message>
        <source>全体ベスト</source>
        <translation>Best of the day</translation>
    </message>
    <message>
        <source>計測周回数</source>
        <translation>Laps in a run</translation>
    </message>
    <message>
        <source>連続Ｌａｐ計測個人ベスト</source>
        <translation>Personal run best</translation>
    </message>
    <message>
        <source>連続Ｌａｐ計測全体ベスト</source>
        <translation>Run best of the day</translation>
    </message>
    <message>
        <source>計測</source>
        <translation>Timing</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <source>最小ラップ</source>
        <translation>Minimum lap</translation>
    </message>
    <message>
        <source>最大ラップ</source>
        <translation>Maximum lap</translation>
    </message>
    <message>
        <source>ピリオド時間</source>
        <translation>Period length</translation>
    </message>
    <message>
        <source>計測処理</source>
        <translation>Who is timed</translation>
    </message>
    <message>
        <source>会員のみ</source>
        <translation>Members only</translation>
    </message>
    <message>
        <source>全員</source>
        <translation>Everybody</translation>
    </message>
    <message>
        <source>トータルタイム読上げ</source>
        <translation>Total time reading</translation>
    </message>
    <message>
        <source>周</source>
        <translation>Lap</translation>
    </message>
    <message>
        <source>読上げ</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>トータル読上げ更新</source>
        <translation>Update reading</translation>
    </message>
    <message>
        <source>指定変更後、更新ボタンをクリックしてください。左中断のトータルタイム欄がチェックされていないと上記設定は反映されません。</source>
        <translation>After changing the ticks, click the update button. Unless &quot;Total time&quot; is ticked under Announcement, these settings have no effect.</translation>
    </message>
    <message>
        <source>指定変更後、更新ボタンを
クリックしてください。</source>
        <translation>After a change, click
the update button.</translation>
    </message>
    <message>
        <source>全周</source>
        <translation>All</translation>
    </message>
    <message>
        <source>日本語の音声が読み上げる言葉です。英語の音声は英語で言います。</source>
        <translation>Said by the Japanese voice only; the English voice says its own words.</translation>
    </message>
</context>
<context>
    <name>Simulation</name>
    <message>
        <source>デモ%1</source>
        <translation>Demo %1</translation>
    </message>
    <message>
        <source>デモ</source>
        <translation>Demo</translation>
    </message>
</context>
<context>
    <name>Speech</name>
    <message>
        <source>読み上げる文字がありません。</source>
        <translation>There is nothing to read out.</translation>
    </message>
    <message>
        <source>英語の音声合成 (Flite) の声がありません。</source>
        <translation>The English voice (Flite) is missing.</translation>
    </message>
    <message>
        <source>音声合成に失敗しました: %1</source>
        <translation>Speech synthesis failed: %1</translation>
    </message>
    <message>
        <source>サウンドファイルを開けません: %1</source>
        <translation>Cannot open the sound file: %1</translation>
    </message>
    <message>
        <source>音声出力装置がありません。</source>
        <translation>There is no sound output device.</translation>
    </message>
    <message>
        <source>音声合成プログラム %1 が見つかりません（open-jtalk パッケージ）。</source>
        <translation>The speech program %1 was not found (package open-jtalk).</translation>
    </message>
    <message>
        <source>音声合成の辞書が見つかりません: %1</source>
        <translation>The voice dictionary was not found: %1</translation>
    </message>
    <message>
        <source>音声合成の声が見つかりません: %1</source>
        <translation>The voice file was not found: %1</translation>
    </message>
    <message>
        <source>音声合成を始められません: %1</source>
        <translation>Cannot start speech synthesis: %1</translation>
    </message>
    <message>
        <source>音声合成が終わりません。</source>
        <translation>Speech synthesis does not finish.</translation>
    </message>
    <message>
        <source>音声出力デバイスがありません。アナウンスは合成しますが再生しません。</source>
        <translation>There is no sound output device. Announcements are made but not played.</translation>
    </message>
    <message>
        <source>アナウンスの記録ファイルを開けません: %1 (%2)</source>
        <translation>Cannot open the announcement file: %1 (%2)</translation>
    </message>
    <message>
        <source>アナウンスを記録できません: %1 (%2)</source>
        <translation>Cannot write the announcement: %1 (%2)</translation>
    </message>
    <message>
        <source>書き出すWAVファイルを --wav で指定してください。</source>
        <translation>Give the WAV file to write with --wav.</translation>
    </message>
    <message>
        <source>サウンドファイルを読めません（16ビットPCMのWAVのみ）: %1</source>
        <translation>Cannot read the sound file (16-bit PCM WAV only): %1</translation>
    </message>
    <message>
        <source>WAVファイルを書き込めません: %1 (%2)</source>
        <translation>Cannot write the WAV file: %1 (%2)</translation>
    </message>
    <message>
        <source>遅延タイムには数値以外は入力できません。</source>
        <translation>The playback delay takes numbers only.</translation>
    </message>
    <message>
        <source>遅延タイムには0以上の数値を入力してください。</source>
        <translation>Enter a playback delay of 0 or more.</translation>
    </message>
</context>
<context>
    <name>SpeechWorker</name>
    <message>
        <source>音声を再生できません。</source>
        <translation>Cannot play the speech.</translation>
    </message>
</context>
<context>
    <name>StartPage</name>
    <message>
        <source>ライブ表示 (LAN)</source>
        <translation>Live view (LAN)</translation>
    </message>
    <message>
        <source>スマートフォンのカメラで読み取るか、アドレスを入力すると、通過・ランキング・自分のラップを見られます。</source>
        <translation>Scan the code with a smartphone camera or type the address to see passings, rankings and your own laps.</translation>
    </message>
</context>
<context>
    <name>StartReport</name>
    <message>
        <source>前回の計測は正常に終了していません (最後の記録 %1)。%1 から %2 までの通過は受信できていません。</source>
        <translation>The last timing run did not end normally (last entry %1). Passings between %1 and %2 were not received.</translation>
    </message>
    <message>
        <source>デコーダー記録から保存されていなかった通過 %1 件を取り戻し、その後の通過 %2 件を計測し直しました。</source>
        <translation>Recovered %1 unsaved passing(s) from the decoder journal and timed the %2 passing(s) after them again.</translation>
    </message>
    <message>
        <source>デコーダー記録から保存されていなかった通過 %1 件を取り戻しました。</source>
        <translation>Recovered %1 unsaved passing(s) from the decoder journal.</translation>
    </message>
    <message>
        <source>失われた通過はありません。</source>
        <translation>No passing was lost.</translation>
    </message>
    <message>
        <source>デコーダー記録から通過を取り戻せませんでした: %1</source>
        <translation>Could not recover passings from the decoder journal: %1</translation>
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
<context>
    <name>TFprac</name>
    <message>
        <source>%1         自動日次更新モードで実行中</source>
        <translation>%1         running with automatic day change</translation>
    </message>
    <message>
        <source>音声ストップ</source>
        <translation>Mute voice</translation>
    </message>
    <message>
        <source>音声出力デバイスがありません</source>
        <translation>No audio output device</translation>
    </message>
    <message>
        <source>読上げ遅れの上限（管理１）までに読み上げられなかったラップの数</source>
        <translation>Laps not announced within the announcement delay limit (Admin 1)</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>ポート再接続</source>
        <translation>Reconnect port</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>計測</source>
        <translation>Timing</translation>
    </message>
    <message>
        <source>データ取込み画面</source>
        <translation>Timing screen</translation>
    </message>
    <message>
        <source>計測データ表示画面</source>
        <translation>Results screen</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>View</translation>
    </message>
    <message>
        <source>大型表示</source>
        <translation>Riders&apos; display</translation>
    </message>
    <message>
        <source>デコーダー状態</source>
        <translation>Decoder status</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>ラップタイム</source>
        <translation>Lap times</translation>
    </message>
    <message>
        <source>連続ラップ計測</source>
        <translation>Runs</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>管理</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>管理１</source>
        <translation>Admin 1</translation>
    </message>
    <message>
        <source>管理２</source>
        <translation>Admin 2</translation>
    </message>
    <message>
        <source>ユーザー登録</source>
        <translation>Riders</translation>
    </message>
    <message>
        <source>バージョン %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>データベースを準備できませんでした。</source>
        <translation>Could not prepare the database.</translation>
    </message>
    <message>
        <source>読み上げ省略 %1 件</source>
        <translation>%1 announcements skipped</translation>
    </message>
    <message>
        <source>デコーダー記録 %1 が1日の上限に達したため、本日はこれ以上記録しません（計測は続いています）。</source>
        <translation>The decoder journal %1 has reached its daily limit: nothing more is recorded today (timing goes on).</translation>
    </message>
    <message>
        <source>%1

計測はポートなしで続けます。接続されると自動的に開きます。「ファイル → ポート再接続」でも開き直せます。</source>
        <translation>%1

Timing goes on without the port. It opens by itself once the decoder is connected; &quot;File → Reconnect port&quot; opens it too.</translation>
    </message>
    <message>
        <source>ライブ表示: %1</source>
        <translation>Live view: %1</translation>
    </message>
    <message>
        <source>計測は続けます。「管理２」の「ライブ表示 (LAN)」でポートを変えて開き直せます。</source>
        <translation>Timing goes on. Change the port under &quot;Live view (LAN)&quot; on Admin 2 to open it again.</translation>
    </message>
    <message>
        <source>ポートオープンが出来ませんでした。指定を確認してください。</source>
        <translation>Could not open the port. Check the setting.</translation>
    </message>
    <message>
        <source>受信なし</source>
        <translation>nothing received</translation>
    </message>
    <message>
        <source>最終受信 %1 秒前</source>
        <translation>last line %1 s ago</translation>
    </message>
    <message>
        <source>%1・本日 %2 件</source>
        <translation>%1 · %2 today</translation>
    </message>
    <message>
        <source>%1&#x3000;ノイズ %2% (表示 &gt; デコーダー状態)</source>
        <translation>%1  noise %2% (View &gt; Decoder status)</translation>
    </message>
    <message>
        <source>デコーダー: 接続中 %1&#x3000;%2</source>
        <translation>Decoder: connected %1  %2</translation>
    </message>
    <message>
        <source>デコーダー: 未接続 %1&#x3000;%2</source>
        <translation>Decoder: not connected %1  %2</translation>
    </message>
    <message>
        <source>デコーダーとの接続が切れています（%1）。この間の通過は計測されません。自動的に再接続を試みています。</source>
        <translation>The decoder is disconnected (%1). Passings are not timed meanwhile. Reconnecting automatically.</translation>
    </message>
    <message>
        <source>デコーダーに接続できません（%1）。この間の通過は計測されません。自動的に再接続を試みています。</source>
        <translation>Cannot connect to the decoder (%1). Passings are not timed meanwhile. Trying to connect automatically.</translation>
    </message>
    <message>
        <source>時計設定前の通過 %1 件は計測していません</source>
        <translation>%1 passings before the clock was set are not timed</translation>
    </message>
    <message>
        <source>計測データを保存できません。通過記録は保持され、自動的に再試行します。
%1</source>
        <translation>Cannot save the timing data. The passings are kept and saving is retried automatically.
%1</translation>
    </message>
    <message>
        <source>当日のデータを保存できませんでした。</source>
        <translation>Could not save the day&apos;s data.</translation>
    </message>
    <message>
        <source>日次バックアップを作りました: %1</source>
        <translation>Day's backup made: %1</translation>
    </message>
    <message>
        <source>日次バックアップを作れませんでした: %1</source>
        <translation>Could not make the day's backup: %1</translation>
    </message>
</context>
<context>
    <name>TFprmain</name>
    <message>
        <source>実行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>ＣＬＯＳＥ</source>
        <translation>CLOSE</translation>
    </message>
    <message>
        <source>設定ファイルを保存できませんでした。
%1

保存せずに終了しますか？</source>
        <translation>Could not save the settings file.
%1

Quit without saving?</translation>
    </message>
</context>
<context>
    <name>TableViewer</name>
    <message>
        <source>「開く」は表示する文（select）だけを開きます。変更する文は「実行」で実行してください。</source>
        <translation>&quot;Open&quot; opens only statements that show data (select). Run a statement that changes data with &quot;Run&quot;.</translation>
    </message>
</context>
<context>
    <name>TransponderHealth</name>
    <message>
        <source>強度 %1 &lt; %2</source>
        <translation>strength %1 &lt; %2</translation>
    </message>
    <message>
        <source>ヒット %1 &lt; %2</source>
        <translation>hits %1 &lt; %2</translation>
    </message>
    <message>
        <source>強度 %1 &lt; 当日中央値 %2 の60%</source>
        <translation>strength %1 &lt; 60% of the day&apos;s median %2</translation>
    </message>
    <message>
        <source>ヒット %1 &lt; 当日中央値 %2 の60%</source>
        <translation>hits %1 &lt; 60% of the day&apos;s median %2</translation>
    </message>
    <message>
        <source>、</source>
        <extracomment>Between the reasons a transponder is weak.</extracomment>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>WebApi</name>
    <message>
        <source>kind には lap, period, clap2, clap3, clap4, clap5 のどれかを指定してください。</source>
        <translation>Give kind as one of lap, period, clap2, clap3, clap4, clap5.</translation>
    </message>
    <message>
        <source>データベースを読めませんでした。少し待ってからもう一度お試しください。</source>
        <translation>The database could not be read. Wait a moment and try again.</translation>
    </message>
    <message>
        <source>ページが見つかりません。</source>
        <translation>Page not found.</translation>
    </message>
    <message>
        <source>after には 0 以上の整数 (通過番号) を指定してください。</source>
        <translation>Give after as a whole number of 0 or more (a passing number).</translation>
    </message>
    <message>
        <source>limit には 1 以上の整数を指定してください。</source>
        <translation>Give limit as a whole number of 1 or more.</translation>
    </message>
    <message>
        <source>class が長すぎます。</source>
        <translation>class is too long.</translation>
    </message>
    <message>
        <source>このライダーは表示できません。</source>
        <translation>This rider cannot be shown.</translation>
    </message>
    <message>
        <source>パスワードを3回間違えました。しばらく待ってからもう一度入力してください。</source>
        <translation>The password was wrong three times. Wait a while, then try again.</translation>
    </message>
    <message>
        <source>このライダーのラップを見るにはパスワードが必要です。</source>
        <translation>A password is needed to see this rider&apos;s laps.</translation>
    </message>
    <message>
        <source>パスワードが違います。</source>
        <translation>Wrong password.</translation>
    </message>
    <message>
        <source>このライダーのパスワードが何度も間違えられました。しばらく待ってからもう一度入力してください。</source>
        <translation>This rider&apos;s password was given wrong too many times. Wait a while and try again.</translation>
    </message>
</context>
<context>
    <name>WebLanguage</name>
    <message>
        <source>ja</source>
        <comment>the code of the language of this translation</comment>
        <translation>en</translation>
    </message>
</context>
<context>
    <name>WebServer</name>
    <message>
        <source>GET だけを受け付けます。</source>
        <translation>Only GET is accepted.</translation>
    </message>
</context>
<context>
    <name>WebView</name>
    <message>
        <source>ライブ表示のポート番号は 1〜65535 です。</source>
        <translation>The live view&apos;s port must be 1 to 65535.</translation>
    </message>
    <message>
        <source>ライブ表示のポート %1 を開けません (ほかのプログラムが使っていませんか)。</source>
        <translation>Cannot open port %1 for the live view (is another program using it?).</translation>
    </message>
    <message>
        <source>ライブ表示のデータベースを開けません: %1</source>
        <translation>The live view cannot open the database: %1</translation>
    </message>
</context>
</TS>

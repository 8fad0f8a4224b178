<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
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
        <source>英語の読み</source>
        <translation>English reading</translation>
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

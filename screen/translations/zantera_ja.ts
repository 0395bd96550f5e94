<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="ja">
<context>
    <name>zantera</name>
    <message>
        <location filename="../player_language.cpp" line="26" />
        <source>%1, line %2: %3</source>
        <translation>%1 の %2 行目: %3</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="27" />
        <source>Cannot open file '%1': %2</source>
        <translation>ファイル '%1' を開けません: %2</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="28" />
        <source>Cannot read file '%1': %2</source>
        <translation>ファイル '%1' を読めません: %2</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="29" />
        <source>there is no @TAG label '%1' in '%2'</source>
        <translation>'%2' に @TAG ラベル '%1' がありません</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="30" />
        <source>there is no @SUB label '%1' in '%2'</source>
        <translation>'%2' に @SUB ラベル '%1' がありません</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="31" />
        <source>line %1 is past the end of the file (%2 lines)</source>
        <translation>%1 行目はファイルの終わりより後です（ファイルは %2 行）</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="32" />
        <source>Cannot open the music file '%1': %2</source>
        <translation>音楽ファイル '%1' を開けません: %2</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="33" />
        <source>Cannot open picture file '%1': %2</source>
        <translation>画像ファイル '%1' を開けません: %2</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="34" />
        <source>Cannot read picture file '%1': %2</source>
        <translation>画像ファイル '%1' を読めません: %2</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="35" />
        <source>Picture file '%1' cannot be decoded: %2</source>
        <translation>画像ファイル '%1' を読み取れません: %2</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="36" />
        <source>flag number %1 is outside 0 to 99</source>
        <translation>フラグ番号 %1 は 0 から 99 の範囲にありません</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="37" />
        <source>cell number %1 is outside 0 to 8</source>
        <translation>セル番号 %1 は 0 から 8 の範囲にありません</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="38" />
        <source>@ESB or @RTN with no sub call pending</source>
        <translation>呼び出し中のサブがないのに @ESB または @RTN があります</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="39" />
        <source>there is no item '%1' in the item table</source>
        <translation>アイテム表にアイテム '%1' がありません</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="40" />
        <source>the command list entry's target '%1' names no @SUB label</source>
        <translation>コマンド一覧の項目の行き先 '%1' に当たる @SUB ラベルがありません</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="41" />
        <source>Cannot write the progress file '%1' (%2): %3</source>
        <translation>進行ファイル '%1' を書き込めません（%2）: %3</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="42" />
        <source>No such file or directory%1</source>
        <translation>そのようなファイルやフォルダはありません%1</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="43" />
        <source>Permission denied%1</source>
        <translation>アクセスが許可されていません%1</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="44" />
        <source>not a standard MIDI file%1</source>
        <translation>標準 MIDI ファイルではありません%1</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="47" />
        <source> (no file of that name in %1 in any letter case; near names: %2)</source>
        <translation>（%1 には大文字・小文字を問わずその名前のファイルがありません。近い名前: %2）</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="48" />
        <source> (no file of that name in any letter case; near names: %1)</source>
        <translation>（大文字・小文字を問わずその名前のファイルがありません。近い名前: %1）</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="49" />
        <source> (no folder %1 in %2 in any letter case)</source>
        <translation>（%2 には大文字・小文字を問わずフォルダ %1 がありません）</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="50" />
        <source> (no folder %1 in any letter case)</source>
        <translation>（大文字・小文字を問わずフォルダ %1 がありません）</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="52" />
        <source>--start-at: '%1' has no code page 932 form</source>
        <translation>--start-at: '%1' はコードページ 932 で表せません</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="53" />
        <source>--start-at needs a scenario file, such as Sinario01.txt:label</source>
        <translation>--start-at にはシナリオファイルが必要です（Sinario01.txt:label など）</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="54" />
        <source>--start-at: no label after the ':' in '%1'</source>
        <translation>--start-at: '%1' の ':' の後にラベルがありません</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="55" />
        <source>--scale needs a factor, such as 1.5 or 2</source>
        <translation>--scale には倍率が必要です（1.5 や 2 など）</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="56" />
        <source>--load-saves needs a saves file, such as tale-0123456789ab-saves.tar</source>
        <translation>--load-saves にはセーブファイルが要ります（tale-0123456789ab-saves.tar など）</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="57" />
        <source>--scale needs a factor from 0.5 to 8, such as 1.5 or 2, not '%1'</source>
        <translation>--scale の倍率は 0.5 から 8 です（1.5 や 2 など）。'%1' は使えません</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="58" />
        <source>unknown option %1</source>
        <translation>知らないオプション %1</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="59" />
        <source>more than one GAME_DIR: '%1' and '%2'</source>
        <translation>GAME_DIR が 2 つ以上あります: '%1' と '%2'</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="60" />
        <source>cannot enter the game folder '%1': %2</source>
        <translation>ゲームのフォルダ '%1' に入れません: %2</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="61" />
        <source>the current folder holds no story: there is no %1 in it, in any letter case</source>
        <translation>今いるフォルダには物語がありません: 大文字・小文字を問わず %1 がありません</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="62" />
        <source>'%1' holds no story: there is no %2 in it, in any letter case</source>
        <translation>'%1' には物語がありません: 大文字・小文字を問わず %2 がありません</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="186" />
        <source>zantera: no sound device (%1); playing silently</source>
        <translation>zantera: サウンドデバイスがありません（%1）。音を出さずに続けます</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="190" />
        <source>zantera: no General MIDI sound font found; MIDI music plays silently</source>
        <translation>zantera: General MIDI のサウンドフォントが見つかりません。MIDI の音楽は鳴りません</translation>
    </message>
    <message>
        <location filename="../player_language.cpp" line="193" />
        <source>zantera: cannot load the sound font %1; MIDI music plays silently</source>
        <translation>zantera: サウンドフォント %1 を読み込めません。MIDI の音楽は鳴りません</translation>
    </message>
    <message>
        <location filename="../slot_screen.cpp" line="39" />
        <source>(empty)</source>
        <translation>（空き）</translation>
    </message>
    <message>
        <location filename="../slot_screen.cpp" line="40" />
        <source>(unreadable)</source>
        <translation>（読めません）</translation>
    </message>
    <message>
        <location filename="../slot_screen.cpp" line="90" />
        <source>Save</source>
        <translation>セーブ</translation>
    </message>
    <message>
        <location filename="../slot_screen.cpp" line="91" />
        <source>Load</source>
        <translation>ロード</translation>
    </message>
    <message>
        <location filename="../slot_screen.cpp" line="95" />
        <source>Save into which slot?</source>
        <translation>どのスロットにセーブしますか？</translation>
    </message>
    <message>
        <location filename="../slot_screen.cpp" line="96" />
        <source>Load which slot?</source>
        <translation>どのスロットからロードしますか？</translation>
    </message>
    <message>
        <location filename="../slot_screen.cpp" line="128" />
        <source>&amp;Load a saves file...</source>
        <translation>セーブファイルを読み込む(&amp;L)...</translation>
    </message>
    <message>
        <location filename="../slot_screen.cpp" line="130" />
        <source>&amp;Write a saves file...</source>
        <translation>セーブファイルを書き出す(&amp;W)...</translation>
    </message>
    <message>
        <location filename="../command_line.cpp" line="153" />
        <source>usage: zantera [GAME_DIR]
Plays the story in GAME_DIR (default: the current folder), a folder that holds
Sinario00.txt with the story's pictures, music and sound effects.

  --scale F      show the window F times its size (such as 1.5 or 2); remembered
  --author       for the story's author: Ctrl+R reloads the scenario file and
                 goes on at the same line; the title bar shows the file and line
                 (ZANTERA_AUTHOR=1 does the same)
  --start-at FILE[:LABEL]
                 begin a game in FILE at its @TAG label LABEL (or its first line),
                 with the game screen shown and the scene, portrait, music and
                 item table that the story's lines before the label leave
  --flag N[=V]   with --start-at: set flag N (a number, or a name given by a line
                 "@REM flag N: NAME") to V, 0 or 1 (1 when left out); repeat it
  --item NAME    with --start-at: begin holding the item NAME; repeat it
  --load-saves FILE
                 load the saves file FILE (every save of a story, as the save
                 screen or the browser page writes it) into the story's slots,
                 asking first before it replaces filled ones
  -h, --help     show this help and exit
  -v, --version  show the version and exit
</source>
        <translation>使い方: zantera [GAME_DIR]
GAME_DIR（省略時は今いるフォルダ）の物語を遊びます。GAME_DIR は Sinario00.txt と
物語の画像・音楽・効果音が入ったフォルダです。

  --scale F      ウィンドウを F 倍の大きさで表示する（1.5 や 2 など。次回も使われます）
  --author       物語の作者向け: Ctrl+R でシナリオファイルを読み直して同じ行から続け、
                 タイトルバーにファイル名と行を表示する（ZANTERA_AUTHOR=1 でも同じ）
  --start-at FILE[:LABEL]
                 FILE の @TAG ラベル LABEL（省略時は最初の行）からゲームを始め、
                 ゲーム画面と、ラベルより前の行が残す背景・顔・音楽・アイテム表を出す
  --flag N[=V]   --start-at とともに: フラグ N（番号か、"@REM flag N: 名前" の行が
                 付けた名前）を V（0 か 1、省略時は 1）にする。繰り返せます
  --item NAME    --start-at とともに: アイテム NAME を持って始める。繰り返せます
  --load-saves FILE
                 セーブファイル FILE（セーブ画面やブラウザのページが書き出す、物語の
                 セーブすべて）を物語のスロットに読み込む。埋まったスロットを置き換える前に尋ねる
  -h, --help     この説明を表示して終わる
  -v, --version  版を表示して終わる
</translation>
    </message>
    <message>
        <location filename="../command_line.cpp" line="175" />
        <source>Keys:</source>
        <translation>キー:</translation>
    </message>
    <message>
        <location filename="../command_line.cpp" line="177" />
        <source>The progress file Zantel.ini is kept in the story's folder, or, when that
folder cannot be written, in $XDG_DATA_HOME/zantera/ (~/.local/share/zantera/).
</source>
        <translation>進行ファイル Zantel.ini は物語のフォルダに置かれます。そのフォルダに書き込めないときは
$XDG_DATA_HOME/zantera/（~/.local/share/zantera/）に置かれます。
</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="51" />
        <source>Enter, Space</source>
        <translation>Enter、スペース</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="52" />
        <source>go on after a message</source>
        <translation>メッセージの先へ進む</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="54" />
        <source>1 to 9 (two digits from 10)</source>
        <translation>1 から 9（10 からは 2 桁）</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="55" />
        <source>pick that row of the command list or the item dialog</source>
        <translation>コマンド一覧かアイテム選択のその行を選ぶ</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="57" />
        <source>F11, Alt+Enter</source>
        <translation>F11、Alt+Enter</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="58" />
        <source>full screen on and off</source>
        <translation>全画面の切り替え</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="59" />
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="59" />
        <source>sound off and on</source>
        <translation>音を消す・戻す</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="61" />
        <source>- and +</source>
        <translation>- と +</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="62" />
        <source>sound softer and louder</source>
        <translation>音を小さく・大きく</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="64" />
        <source>F5, Ctrl+S</source>
        <translation>F5、Ctrl+S</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="65" />
        <source>save into a slot</source>
        <translation>スロットにセーブ</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="67" />
        <source>F9, Ctrl+L</source>
        <translation>F9、Ctrl+L</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="68" />
        <source>load a slot</source>
        <translation>スロットからロード</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="70" />
        <source>F6, F7</source>
        <translation>F6、F7</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="71" />
        <source>quick save and quick load</source>
        <translation>クイックセーブとクイックロード</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="73" />
        <source>Page Up, Page Down, the mouse wheel</source>
        <translation>Page Up、Page Down、マウスのホイール</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="74" />
        <source>earlier messages</source>
        <translation>前のメッセージ</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="76" />
        <source>Escape</source>
        <translation>Escape</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="77" />
        <source>back to the game from the earlier messages</source>
        <translation>前のメッセージからゲームに戻る</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="79" />
        <source>Ctrl (held), Tab</source>
        <translation>Ctrl を押したまま、Tab</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="80" />
        <source>skip messages already read</source>
        <translation>読んだメッセージをスキップ</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="82" />
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="83" />
        <source>auto mode on and off: messages go on by themselves</source>
        <translation>オートモードの切り替え: メッセージが自動で進む</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="85" />
        <source>F12</source>
        <translation>F12</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="86" />
        <source>a picture of the game into the pictures folder</source>
        <translation>ゲーム画面の画像をピクチャフォルダに保存</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="88" />
        <source>F2</source>
        <translation>F2</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="89" />
        <source>the settings: volumes, text speed, skipping, the screen, the language</source>
        <translation>設定: 音量、文字の速さ、スキップ、画面、言語</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="91" />
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="92" />
        <source>self-voicing on and off: messages and choices read aloud</source>
        <translation>読み上げの切り替え: メッセージと選択肢を声で読む</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="93" />
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="93" />
        <source>this list</source>
        <translation>この一覧</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="95" />
        <source>Ctrl+R (with --author)</source>
        <translation>Ctrl+R（--author のとき）</translation>
    </message>
    <message>
        <location filename="../game_keys.cpp" line="96" />
        <source>the scenario file again, at the same line</source>
        <translation>シナリオファイルを読み直し、同じ行から続ける</translation>
    </message>
    <message>
        <location filename="../form1_comforts.cpp" line="185" />
        <source>No quick save yet</source>
        <translation>クイックセーブはまだありません</translation>
    </message>
    <message>
        <location filename="../form1_comforts.cpp" line="205" />
        <source>Skipping on</source>
        <translation>スキップ オン</translation>
    </message>
    <message>
        <location filename="../form1_comforts.cpp" line="211" />
        <source>Auto mode on</source>
        <translation>オートモード オン</translation>
    </message>
    <message>
        <location filename="../form1_comforts.cpp" line="212" />
        <source>Auto mode off</source>
        <translation>オートモード オフ</translation>
    </message>
    <message>
        <location filename="../form1_comforts.cpp" line="221" />
        <source>Screenshot saved: %1</source>
        <translation>スクリーンショットを保存しました: %1</translation>
    </message>
    <message>
        <location filename="../form1_comforts.cpp" line="222" />
        <source>No screenshot (%1): %2</source>
        <translation>スクリーンショットを保存できません（%1）: %2</translation>
    </message>
    <message>
        <location filename="../form1_comforts.cpp" line="233" />
        <location filename="../settings_dialog.cpp" line="81" />
        <source>Sound off</source>
        <translation>消音</translation>
    </message>
    <message>
        <location filename="../form1_comforts.cpp" line="234" />
        <source>Volume %1%</source>
        <translation>音量 %1%</translation>
    </message>
    <message>
        <location filename="../form1_comforts.cpp" line="302" />
        <source>Skipping off</source>
        <translation>スキップ オフ</translation>
    </message>
    <message>
        <location filename="../game_slots.cpp" line="48" />
        <source>Quick saved</source>
        <translation>クイックセーブしました</translation>
    </message>
    <message>
        <location filename="../game_slots.cpp" line="49" />
        <source>Saved in slot %1</source>
        <translation>スロット %1 にセーブしました</translation>
    </message>
    <message>
        <location filename="../game_slots.cpp" line="76" />
        <source>Quick loaded</source>
        <translation>クイックロードしました</translation>
    </message>
    <message>
        <location filename="../game_slots.cpp" line="77" />
        <source>Loaded slot %1</source>
        <translation>スロット %1 をロードしました</translation>
    </message>
    <message>
        <location filename="../game_slots.cpp" line="123" />
        <source>Slot %1 holds a save. Save over it?</source>
        <translation>スロット %1 にはセーブがあります。上書きしますか？</translation>
    </message>
    <message>
        <location filename="../game_slots.cpp" line="145" />
        <source>Write a saves file</source>
        <translation>セーブファイルを書き出す</translation>
    </message>
    <message>
        <location filename="../game_slots.cpp" line="146" />
        <source>Load a saves file</source>
        <translation>セーブファイルを読み込む</translation>
    </message>
    <message>
        <location filename="../game_slots.cpp" line="147" />
        <source>Saves files (*.tar)</source>
        <translation>セーブファイル (*.tar)</translation>
    </message>
    <message>
        <location filename="../game_slots.cpp" line="165" />
        <source>There are no saves yet</source>
        <translation>まだセーブがありません</translation>
    </message>
    <message>
        <location filename="../game_slots.cpp" line="175" />
        <location filename="../game_slots.cpp" line="186" />
        <source>Cannot write the saves file '%1': %2</source>
        <translation>セーブファイル「%1」を書き込めません: %2</translation>
    </message>
    <message>
        <location filename="../game_slots.cpp" line="182" />
        <source>Left out of the saves file: %1</source>
        <translation>セーブファイルに入れなかったもの: %1</translation>
    </message>
    <message>
        <location filename="../game_slots.cpp" line="190" />
        <source>Wrote the saves file '%1'</source>
        <translation>セーブファイル「%1」を書き出しました</translation>
    </message>
    <message>
        <location filename="../game_slots.cpp" line="198" />
        <source>The saves file '%1' cannot be loaded: %2</source>
        <translation>セーブファイル「%1」は読み込めません: %2</translation>
    </message>
    <message>
        <location filename="../game_slots.cpp" line="226" />
        <source>Loaded the saves file '%1'</source>
        <translation>セーブファイル「%1」を読み込みました</translation>
    </message>
    <message>
        <location filename="../game_slots.cpp" line="233" />
        <source>the quick slot</source>
        <translation>クイックセーブ</translation>
    </message>
    <message>
        <location filename="../game_slots.cpp" line="234" />
        <source>slot %1</source>
        <translation>スロット %1</translation>
    </message>
    <message>
        <location filename="../game_slots.cpp" line="236" />
        <source>where Continue begins</source>
        <translation>「続きから」の始まる場所</translation>
    </message>
    <message>
        <location filename="../game_slots.cpp" line="239" />
        <source>The saves file replaces what is saved now in: %1. Replace it?</source>
        <translation>セーブファイルを読み込むと、今のセーブが置き換わります: %1。置き換えますか？</translation>
    </message>
    <message>
        <location filename="../game_slots.cpp" line="240" />
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <location filename="../main.cpp" line="146" />
        <source>This story's progress is kept in %1</source>
        <translation>この物語の進行は %1 に保存されます</translation>
    </message>
    <message>
        <location filename="../main.cpp" line="166" />
        <source>F1: the list of keys</source>
        <translation>F1: キーの一覧</translation>
    </message>
    <message>
        <location filename="../main.cpp" line="173" />
        <source>Scale %1 does not fit the screen: the window is at %2</source>
        <translation>倍率 %1 では画面に収まりません。%2 倍で表示します</translation>
    </message>
    <message>
        <location filename="../history_view.cpp" line="113" />
        <source>History: earlier messages</source>
        <translation>履歴: これまでのメッセージ</translation>
    </message>
    <message>
        <location filename="../history_view.cpp" line="115" />
        <source>Escape or right click: back to the game</source>
        <translation>Escape か右クリック: ゲームに戻る</translation>
    </message>
    <message>
        <location filename="../game_menu.cpp" line="32" />
        <source>Save...</source>
        <translation>セーブ...</translation>
    </message>
    <message>
        <location filename="../game_menu.cpp" line="33" />
        <source>Load...</source>
        <translation>ロード...</translation>
    </message>
    <message>
        <location filename="../game_menu.cpp" line="34" />
        <source>Quick save</source>
        <translation>クイックセーブ</translation>
    </message>
    <message>
        <location filename="../game_menu.cpp" line="35" />
        <source>Quick load</source>
        <translation>クイックロード</translation>
    </message>
    <message>
        <location filename="../game_menu.cpp" line="36" />
        <source>Earlier messages</source>
        <translation>これまでのメッセージ</translation>
    </message>
    <message>
        <location filename="../game_menu.cpp" line="37" />
        <source>Skip read messages</source>
        <translation>読んだメッセージをスキップ</translation>
    </message>
    <message>
        <location filename="../game_menu.cpp" line="38" />
        <source>Auto mode</source>
        <translation>オートモード</translation>
    </message>
    <message>
        <location filename="../game_menu.cpp" line="39" />
        <source>Settings...</source>
        <translation>設定...</translation>
    </message>
    <message>
        <location filename="../game_menu.cpp" line="40" />
        <source>Keys</source>
        <translation>キー一覧</translation>
    </message>
    <message>
        <location filename="../game_menu.cpp" line="41" />
        <source>Return to title...</source>
        <translation>タイトルに戻る...</translation>
    </message>
    <message>
        <location filename="../author_mode.cpp" line="55" />
        <source>(the story has stopped)</source>
        <translation>（物語は止まりました）</translation>
    </message>
    <message>
        <location filename="../form1.cpp" line="239" />
        <source>Return to the title? What was not saved of this game is lost.</source>
        <translation>タイトルに戻りますか？ セーブしていないところは失われます。</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="27" />
        <source>Instant</source>
        <translation>一瞬で</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="28" />
        <source>Fast</source>
        <translation>速い</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="29" />
        <source>Normal</source>
        <translation>ふつう</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="30" />
        <source>Slow</source>
        <translation>遅い</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="75" />
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="77" />
        <source>(from the next start)</source>
        <translation>（次の起動から）</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="89" />
        <source>%1 characters a second</source>
        <translation>1 秒に %1 文字</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="98" />
        <source> s</source>
        <translation> 秒</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="100" />
        <source>Skip unread messages too</source>
        <translation>読んでいないメッセージもスキップする</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="103" />
        <source>The arrows move a highlight, Enter picks</source>
        <translation>矢印キーで選択を動かし、Enter で決める</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="106" />
        <source>Full screen</source>
        <translation>全画面</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="114" />
        <source>Sharp</source>
        <translation>くっきり</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="115" />
        <source>Smooth</source>
        <translation>なめらか</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="118" />
        <source>Follow the system</source>
        <translation>システムに従う</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="125" />
        <source>Self-voicing</source>
        <translation>読み上げ</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="127" />
        <source>Use a gamepad</source>
        <translation>ゲームパッドを使う</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="131" />
        <source>Music volume</source>
        <translation>音楽の音量</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="132" />
        <source>Effect volume</source>
        <translation>効果音の音量</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="134" />
        <source>Text speed</source>
        <translation>文字の速さ</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="135" />
        <source>Auto mode waits</source>
        <translation>オートモードの待ち時間</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="139" />
        <source>Scale</source>
        <translation>倍率</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="140" />
        <source>Pictures</source>
        <translation>画像</translation>
    </message>
    <message>
        <location filename="../settings_dialog.cpp" line="141" />
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <location filename="../form1_controls.cpp" line="64" />
        <source>No speech: %1</source>
        <translation>読み上げできません: %1</translation>
    </message>
    <message>
        <location filename="../form1_controls.cpp" line="96" />
        <source>Self-voicing on</source>
        <translation>読み上げ オン</translation>
    </message>
    <message>
        <location filename="../form1_controls.cpp" line="97" />
        <source>Self-voicing off</source>
        <translation>読み上げ オフ</translation>
    </message>
</context>
</TS>
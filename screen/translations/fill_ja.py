#!/usr/bin/env python3
"""Writes the Japanese forms into zantera_ja.ts, after lupdate has listed the
program's own texts:

    /usr/lib/qt6/bin/lupdate -no-obsolete screen/*.cpp screen/*.h -target-language ja -ts screen/translations/zantera_ja.ts
    python3 screen/translations/fill_ja.py screen/translations/zantera_ja.ts

It fails when a text has no Japanese form yet."""
import sys
import xml.etree.ElementTree as ET

JA = {
    "%1, line %2: %3": "%1 の %2 行目: %3",
    "Cannot open file '%1': %2": "ファイル '%1' を開けません: %2",
    "Cannot read file '%1': %2": "ファイル '%1' を読めません: %2",
    "there is no @TAG label '%1' in '%2'": "'%2' に @TAG ラベル '%1' がありません",
    "there is no @SUB label '%1' in '%2'": "'%2' に @SUB ラベル '%1' がありません",
    "line %1 is past the end of the file (%2 lines)": "%1 行目はファイルの終わりより後です（ファイルは %2 行）",
    "Cannot open the music file '%1': %2": "音楽ファイル '%1' を開けません: %2",
    "Cannot open picture file '%1': %2": "画像ファイル '%1' を開けません: %2",
    "Cannot read picture file '%1': %2": "画像ファイル '%1' を読めません: %2",
    "Picture file '%1' cannot be decoded: %2": "画像ファイル '%1' を読み取れません: %2",
    "flag number %1 is outside 0 to 99": "フラグ番号 %1 は 0 から 99 の範囲にありません",
    "cell number %1 is outside 0 to 8": "セル番号 %1 は 0 から 8 の範囲にありません",
    "@ESB or @RTN with no sub call pending": "呼び出し中のサブがないのに @ESB または @RTN があります",
    "there is no item '%1' in the item table": "アイテム表にアイテム '%1' がありません",
    "the command list entry's target '%1' names no @SUB label":
        "コマンド一覧の項目の行き先 '%1' に当たる @SUB ラベルがありません",
    "Cannot write the progress file '%1' (%2): %3": "進行ファイル '%1' を書き込めません（%2）: %3",
    "No such file or directory%1": "そのようなファイルやフォルダはありません%1",
    "Permission denied%1": "アクセスが許可されていません%1",
    "not a standard MIDI file%1": "標準 MIDI ファイルではありません%1",
    "zantera: no sound device (%1); playing silently": "zantera: サウンドデバイスがありません（%1）。音を出さずに続けます",
    "zantera: no General MIDI sound font found; MIDI music plays silently":
        "zantera: General MIDI のサウンドフォントが見つかりません。MIDI の音楽は鳴りません",
    "(empty)": "（空き）",
    "(the story has stopped)": "（物語は止まりました）",
    "History: earlier messages": "履歴: これまでのメッセージ",
    "Escape or right click: back to the game": "Escape か右クリック: ゲームに戻る",
    "Skipping on": "スキップ オン",
    "Skipping off": "スキップ オフ",
    "Sound off": "消音",
    "Volume %1%": "音量 %1%",
    "Saved in slot %1": "スロット %1 にセーブしました",
    "Loaded slot %1": "スロット %1 をロードしました",
    "Scale %1 does not fit the screen: the window is at %2": "倍率 %1 では画面に収まりません。%2 倍で表示します",
    "(unreadable)": "（読めません）",
    "Save": "セーブ",
    "Load": "ロード",
    "Save into which slot?": "どのスロットにセーブしますか？",
    "Load which slot?": "どのスロットからロードしますか？",
    "zantera: cannot load the sound font %1; MIDI music plays silently":
        "zantera: サウンドフォント %1 を読み込めません。MIDI の音楽は鳴りません",
}

# The key list (screen/game_keys.cpp), a row at a time.
JA.update({
    "Keys:": "キー:",
    "Enter, Space": "Enter、スペース",
    "go on after a message": "メッセージの先へ進む",
    "1 to 9 (two digits from 10)": "1 から 9（10 からは 2 桁）",
    "pick that row of the command list or the item dialog": "コマンド一覧かアイテム選択のその行を選ぶ",
    "F6, F7": "F6、F7",
    "quick save and quick load": "クイックセーブとクイックロード",
    "Save...": "セーブ...",
    "Load...": "ロード...",
    "Quick save": "クイックセーブ",
    "Quick load": "クイックロード",
    "Earlier messages": "これまでのメッセージ",
    "Skip read messages": "読んだメッセージをスキップ",
    "Keys": "キー一覧",
    "No quick save yet": "クイックセーブはまだありません",
    "Quick saved": "クイックセーブしました",
    "A": "A",
    "auto mode on and off: messages go on by themselves": "オートモードの切り替え: メッセージが自動で進む",
    "F12": "F12",
    "a picture of the game into the pictures folder": "ゲーム画面の画像をピクチャフォルダに保存",
    "Auto mode": "オートモード",
    "Auto mode on": "オートモード オン",
    "Auto mode off": "オートモード オフ",
    "Screenshot saved: %1": "スクリーンショットを保存しました: %1",
    "No screenshot (%1): %2": "スクリーンショットを保存できません（%1）: %2",
    "F1: the list of keys": "F1: キーの一覧",
    "Quick loaded": "クイックロードしました",
    "F11, Alt+Enter": "F11、Alt+Enter",
    "full screen on and off": "全画面の切り替え",
    "M": "M",
    "sound off and on": "音を消す・戻す",
    "- and +": "- と +",
    "sound softer and louder": "音を小さく・大きく",
    "F5, Ctrl+S": "F5、Ctrl+S",
    "save into a slot": "スロットにセーブ",
    "F9, Ctrl+L": "F9、Ctrl+L",
    "load a slot": "スロットからロード",
    "Page Up, Page Down, the mouse wheel": "Page Up、Page Down、マウスのホイール",
    "earlier messages": "前のメッセージ",
    "Escape": "Escape",
    "back to the game from the earlier messages": "前のメッセージからゲームに戻る",
    "Ctrl (held), Tab": "Ctrl を押したまま、Tab",
    "skip messages already read": "読んだメッセージをスキップ",
    "F1": "F1",
    "this list": "この一覧",
    "Ctrl+R (with --author)": "Ctrl+R（--author のとき）",
    "the scenario file again, at the same line": "シナリオファイルを読み直し、同じ行から続ける",
    "V": "V",
    "self-voicing on and off: messages and choices read aloud": "読み上げの切り替え: メッセージと選択肢を声で読む",
    "Self-voicing on": "読み上げ オン",
    "Self-voicing off": "読み上げ オフ",
    "No speech: %1": "読み上げできません: %1",
    "F2": "F2",
    "the settings: volumes, text speed, skipping, the screen, the language":
        "設定: 音量、文字の速さ、スキップ、画面、言語",
    "Settings...": "設定...",
    "This story's progress is kept in %1": "この物語の進行は %1 に保存されます",
    " (no file of that name in %1 in any letter case; near names: %2)":
        "（%1 には大文字・小文字を問わずその名前のファイルがありません。近い名前: %2）",
    " (no file of that name in any letter case; near names: %1)":
        "（大文字・小文字を問わずその名前のファイルがありません。近い名前: %1）",
    " (no folder %1 in %2 in any letter case)": "（%2 には大文字・小文字を問わずフォルダ %1 がありません）",
    " (no folder %1 in any letter case)": "（大文字・小文字を問わずフォルダ %1 がありません）",
    "--start-at: '%1' has no code page 932 form": "--start-at: '%1' はコードページ 932 で表せません",
    "--start-at needs a scenario file, such as Sinario01.txt:label":
        "--start-at にはシナリオファイルが必要です（Sinario01.txt:label など）",
    "--start-at: no label after the ':' in '%1'": "--start-at: '%1' の ':' の後にラベルがありません",
    "--scale needs a factor, such as 1.5 or 2": "--scale には倍率が必要です（1.5 や 2 など）",
    "--scale needs a factor from 0.5 to 8, such as 1.5 or 2, not '%1'":
        "--scale の倍率は 0.5 から 8 です（1.5 や 2 など）。'%1' は使えません",
    "unknown option %1": "知らないオプション %1",
    "more than one GAME_DIR: '%1' and '%2'": "GAME_DIR が 2 つ以上あります: '%1' と '%2'",
    "cannot enter the game folder '%1': %2": "ゲームのフォルダ '%1' に入れません: %2",
    "the current folder holds no story: there is no %1 in it, in any letter case":
        "今いるフォルダには物語がありません: 大文字・小文字を問わず %1 がありません",
    "'%1' holds no story: there is no %2 in it, in any letter case":
        "'%1' には物語がありません: 大文字・小文字を問わず %2 がありません",
    "Return to title...": "タイトルに戻る...",
    "Return to the title? What was not saved of this game is lost.":
        "タイトルに戻りますか？ セーブしていないところは失われます。",
})

# Saving over a slot, and the saves file (screen/game_slots.cpp,
# screen/slot_screen.cpp); the browser page asks and tells the same.
JA.update({
    "--load-saves needs a saves file, such as tale-0123456789ab-saves.tar":
        "--load-saves にはセーブファイルが要ります（tale-0123456789ab-saves.tar など）",
    "Slot %1 holds a save. Save over it?": "スロット %1 にはセーブがあります。上書きしますか？",
    "&Load a saves file...": "セーブファイルを読み込む(&L)...",
    "&Write a saves file...": "セーブファイルを書き出す(&W)...",
    "Load a saves file": "セーブファイルを読み込む",
    "Write a saves file": "セーブファイルを書き出す",
    "Saves files (*.tar)": "セーブファイル (*.tar)",
    "There are no saves yet": "まだセーブがありません",
    "Cannot write the saves file '%1': %2": "セーブファイル「%1」を書き込めません: %2",
    "Left out of the saves file: %1": "セーブファイルに入れなかったもの: %1",
    "Wrote the saves file '%1'": "セーブファイル「%1」を書き出しました",
    "The saves file '%1' cannot be loaded: %2": "セーブファイル「%1」は読み込めません: %2",
    "Loaded the saves file '%1'": "セーブファイル「%1」を読み込みました",
    "The saves file replaces what is saved now in: %1. Replace it?":
        "セーブファイルを読み込むと、今のセーブが置き換わります: %1。置き換えますか？",
    "the quick slot": "クイックセーブ",
    "slot %1": "スロット %1",
    "where Continue begins": "「続きから」の始まる場所",
    ", ": "、",
})

# The settings dialog (screen/settings_dialog.cpp).
JA.update({
    "Settings": "設定",
    "(from the next start)": "（次の起動から）",
    "Instant": "一瞬で",
    "Fast": "速い",
    "Normal": "ふつう",
    "Slow": "遅い",
    "%1 characters a second": "1 秒に %1 文字",
    " s": " 秒",
    "Skip unread messages too": "読んでいないメッセージもスキップする",
    "The arrows move a highlight, Enter picks": "矢印キーで選択を動かし、Enter で決める",
    "Full screen": "全画面",
    "Sharp": "くっきり",
    "Smooth": "なめらか",
    "Follow the system": "システムに従う",
    "Self-voicing": "読み上げ",
    "Use a gamepad": "ゲームパッドを使う",
    "Music volume": "音楽の音量",
    "Effect volume": "効果音の音量",
    "Text speed": "文字の速さ",
    "Auto mode waits": "オートモードの待ち時間",
    "Scale": "倍率",
    "Pictures": "画像",
    "Language": "言語",
})

# The long texts, known by how they begin (their English stays in the code).
JA_BY_BEGINNING = {
    "usage: zantera [GAME_DIR]":
        "使い方: zantera [GAME_DIR]\n"
        "GAME_DIR（省略時は今いるフォルダ）の物語を遊びます。GAME_DIR は Sinario00.txt と\n"
        "物語の画像・音楽・効果音が入ったフォルダです。\n"
        "\n"
        "  --scale F      ウィンドウを F 倍の大きさで表示する（1.5 や 2 など。次回も使われます）\n"
        "  --author       物語の作者向け: Ctrl+R でシナリオファイルを読み直して同じ行から続け、\n"
        "                 タイトルバーにファイル名と行を表示する（ZANTERA_AUTHOR=1 でも同じ）\n"
        "  --start-at FILE[:LABEL]\n"
        "                 FILE の @TAG ラベル LABEL（省略時は最初の行）からゲームを始め、\n"
        "                 ゲーム画面と、ラベルより前の行が残す背景・顔・音楽・アイテム表を出す\n"
        "  --flag N[=V]   --start-at とともに: フラグ N（番号か、\"@REM flag N: 名前\" の行が\n"
        "                 付けた名前）を V（0 か 1、省略時は 1）にする。繰り返せます\n"
        "  --item NAME    --start-at とともに: アイテム NAME を持って始める。繰り返せます\n"
        "  --load-saves FILE\n"
        "                 セーブファイル FILE（セーブ画面やブラウザのページが書き出す、物語の\n"
        "                 セーブすべて）を物語のスロットに読み込む。埋まったスロットを置き換える前に尋ねる\n"
        "  -h, --help     この説明を表示して終わる\n"
        "  -v, --version  版を表示して終わる\n",
    "The progress file Zantel.ini":
        "進行ファイル Zantel.ini は物語のフォルダに置かれます。そのフォルダに書き込めないときは\n"
        "$XDG_DATA_HOME/zantera/（~/.local/share/zantera/）に置かれます。\n",
}

path = sys.argv[1]
tree = ET.parse(path)
missing = []
for message in tree.iter("message"):
    source = message.find("source").text
    translation = message.find("translation")
    beginning = next((b for b in JA_BY_BEGINNING if source.startswith(b)), None)
    if source in JA or beginning:
        translation.text = JA[source] if source in JA else JA_BY_BEGINNING[beginning]
        translation.attrib.pop("type", None)
    else:
        missing.append(source)
tree.write(path, encoding="utf-8", xml_declaration=True)
if missing:
    sys.exit("no Japanese for: " + repr(missing))

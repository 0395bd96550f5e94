// The page's settings, as the desktop game's settings dialog has those a
// page can use (screen/settings_dialog.cpp), in its order and words: music
// and effect volume, sound off, text speed, how long auto mode waits,
// skipping unread messages too and the arrows' highlight. F2, the game
// menu's Settings and the button "設定" open it; Enter keeps the fields and
// Escape leaves them as they were. They are kept in IndexedDB with the saves
// folder (web/storage.js) and applied at once.

// The text speeds offered, characters a second (0: the whole message at once).
const speeds = [
  [0, "一瞬で"],
  [80, "速い"],
  [40, "ふつう"],
  [20, "遅い"],
];
const volumeStep = 10;

// A labelled row of the dialog: the label before the field, or (for a
// check box) after it.
function row(text, field, after) {
  const label = document.createElement("label");
  if (after) label.append(field, ` ${text}`);
  else label.append(`${text} `, ...[].concat(field));
  const p = document.createElement("p");
  p.append(label);
  return p;
}

function slider(name, value) {
  const input = Object.assign(document.createElement("input"),
                              { type: "range", name, min: 0, max: 100, step: volumeStep, value });
  // Its value beside it, in per cent.
  const shown = document.createElement("output");
  const show = () => {
    shown.textContent = `${input.value}%`;
  };
  show();
  input.addEventListener("input", show);
  return [input, shown];
}

function checkBox(name, checked) {
  return Object.assign(document.createElement("input"), { type: "checkbox", name, checked: Boolean(checked) });
}

// keys: Keys (the sound is applied through it).
export function openSettings(storage, keys) {
  if (document.querySelector("dialog[open]")) return;
  const settings = storage.settings;
  const dialog = document.createElement("dialog");
  dialog.id = "settings";
  const heading = document.createElement("h1");
  heading.textContent = "設定";

  const [volume, volumeShown] = slider("volume", settings.volume);
  const [effectVolume, effectShown] = slider("effectVolume", settings.effectVolume);
  const muted = checkBox("muted", settings.muted);
  const textSpeed = document.createElement("select");
  textSpeed.name = "textSpeed";
  const offered = speeds.slice();
  // A speed stored by other means is kept as it is.
  if (!offered.some(([value]) => value === settings.textSpeed)) {
    offered.push([settings.textSpeed, `1 秒に ${settings.textSpeed} 文字`]);
  }
  for (const [value, name] of offered) textSpeed.append(new Option(name, String(value), false, value === settings.textSpeed));
  const autoDelay = Object.assign(document.createElement("input"),
                                  { type: "number", name: "autoDelay", min: 0, max: 60, step: 0.5,
                                    value: String(settings.autoDelay / 1000) });
  const skipUnread = checkBox("skipUnread", settings.skipUnread);
  const arrowsHighlight = checkBox("arrowsHighlight", settings.arrowsHighlight);

  const ok = document.createElement("button");
  ok.textContent = "OK";
  ok.className = "ok";
  const cancel = document.createElement("button");
  cancel.textContent = "キャンセル";
  cancel.className = "close";
  dialog.append(heading, row("音楽の音量", [volume, volumeShown]), row("効果音の音量", [effectVolume, effectShown]),
                row("消音", muted, true), row("文字の速さ", textSpeed), row("オートモードの待ち時間", [autoDelay, " 秒"]),
                row("読んでいないメッセージもスキップする", skipUnread, true),
                row("矢印キーで選択を動かし、Enter で決める", arrowsHighlight, true), ok, cancel);

  const keep = () => {
    settings.volume = Number(volume.value);
    settings.effectVolume = Number(effectVolume.value);
    settings.muted = muted.checked;
    settings.textSpeed = Number(textSpeed.value);
    // Seconds in the field, milliseconds kept; what is no number leaves the
    // setting as it was.
    const seconds = Number(autoDelay.value);
    if (autoDelay.value !== "" && Number.isFinite(seconds)) {
      settings.autoDelay = Math.round(Math.min(60, Math.max(0, seconds)) * 1000);
    }
    settings.skipUnread = skipUnread.checked;
    settings.arrowsHighlight = arrowsHighlight.checked;
    dialog.remove();
    keys.applySound();
    storage.saveSettings();
  };
  ok.addEventListener("click", keep);
  cancel.addEventListener("click", () => dialog.remove());
  dialog.addEventListener("keydown", (event) => {
    // Enter is OK wherever the focus is but on a button (which does its own).
    if (event.key === "Enter" && event.target.tagName !== "BUTTON") {
      // Taken here: the game never sees it once the dialog has gone.
      event.preventDefault();
      event.stopPropagation();
      keep();
    }
  });
  dialog.addEventListener("close", () => dialog.remove());
  document.body.append(dialog);
  dialog.showModal();
  volume.focus();
}

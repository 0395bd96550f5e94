// The page's settings, as the desktop game's settings file has them under
// [play] (skipUnread, arrowsHighlight, autoDelay) and its sound level: a
// dialog from the button "設定", kept in IndexedDB with the saves folder
// (web/storage.js) and applied at once.

const fields = [
  { key: "skipUnread", label: "未読のメッセージもスキップする", type: "checkbox" },
  { key: "arrowsHighlight", label: "矢印キーで行を選び、Enter で決める", type: "checkbox" },
  { key: "autoDelay", label: "オートモードの待ち時間（ミリ秒、1 文字ごとに 60 ミリ秒を足す）", type: "number", min: 0, max: 60000 },
  { key: "volume", label: "音量（%）", type: "number", min: 0, max: 100, step: 10 },
  { key: "muted", label: "消音", type: "checkbox" },
];

// keys: Keys (the sound is applied through it).
export function openSettings(storage, keys) {
  if (document.querySelector("dialog[open]")) return;
  const settings = storage.settings;
  const dialog = document.createElement("dialog");
  dialog.id = "settings";
  const heading = document.createElement("h1");
  heading.textContent = "設定";
  dialog.append(heading);
  const inputs = {};
  for (const field of fields) {
    const label = document.createElement("label");
    const input = document.createElement("input");
    input.type = field.type;
    input.name = field.key;
    if (field.type === "checkbox") {
      input.checked = Boolean(settings[field.key]);
      label.append(input, ` ${field.label}`);
    } else {
      Object.assign(input, { min: field.min, max: field.max, step: field.step ?? 1, value: settings[field.key] });
      label.append(`${field.label} `, input);
    }
    inputs[field.key] = input;
    const row = document.createElement("p");
    row.append(label);
    dialog.append(row);
  }
  const ok = document.createElement("button");
  ok.textContent = "OK";
  ok.className = "ok";
  const cancel = document.createElement("button");
  cancel.textContent = "キャンセル";
  cancel.className = "close";
  dialog.append(ok, cancel);
  ok.addEventListener("click", () => {
    for (const field of fields) {
      const input = inputs[field.key];
      if (field.type === "checkbox") {
        settings[field.key] = input.checked;
      } else if (input.value !== "" && Number.isFinite(Number(input.value))) {
        settings[field.key] = Math.min(field.max, Math.max(field.min, Math.round(Number(input.value))));
      }
    }
    dialog.remove();
    keys.applySound();
    storage.saveSettings();
  });
  cancel.addEventListener("click", () => dialog.remove());
  dialog.addEventListener("close", () => dialog.remove());
  document.body.append(dialog);
  dialog.showModal();
}

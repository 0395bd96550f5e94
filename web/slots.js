// The snapshot slots in the page, as the window has them: F5 (Ctrl+S) lists
// the ten slots to save into at a message or a choice, F9 (Ctrl+L) to load
// from at any time but during a dialog, F6/F7 quick save and quick load into
// a slot of their own. The engine writes and reads the desktop game's slot
// files (wasm/web_saves.cpp); each save is in IndexedDB before the story's
// next step.

const slotCount = 10;
const quickSlot = 0;
const longestCaption = 40;

function two(n) {
  return String(n).padStart(2, "0");
}

// A row of the list, as the window words it (screen/slot_list.cpp).
function slotText(slot, summary) {
  const number = String(slot).padStart(2, " ");
  if (!summary.present) return `${number}  （空き）`;
  if (!summary.readable) return `${number}  （読めません）`;
  const at = new Date(summary.savedAt * 1000);
  const when = `${at.getFullYear()}-${two(at.getMonth() + 1)}-${two(at.getDate())} ${two(at.getHours())}:${two(at.getMinutes())}`;
  let caption = summary.caption.replace(/\n/g, " ").trim();
  if ([...caption].length > longestCaption) caption = `${[...caption].slice(0, longestCaption).join("")}…`;
  return `${number}  ${when}  ${caption}`;
}

export class Slots {
  constructor(game, notify) {
    this.game = game;
    this.notify = notify;
  }

  engineText(name, ...args) {
    return this.game.engine.UTF8ToString(this.game.call(name, ...args));
  }

  summaries() {
    return JSON.parse(this.engineText("slots"));
  }

  canSave() {
    return this.game.screen !== "title" && this.game.call("at_player_wait") === 1;
  }

  // The list of the ten slots; a click or Enter on a row saves or loads it,
  // Escape closes the list.
  openList(saving) {
    if (document.querySelector("dialog[open]")) return;
    if (saving && !this.canSave()) return;
    const summaries = this.summaries();
    const dialog = document.createElement("dialog");
    dialog.id = "slot-list";
    dialog.dataset.purpose = saving ? "save" : "load";
    const heading = document.createElement("h1");
    heading.textContent = saving ? "どのスロットにセーブしますか？" : "どのスロットからロードしますか？";
    dialog.append(heading);
    const done = (slot) => {
      dialog.remove();
      this.game.busy = false;
      if (slot === null) return;
      if (saving) this.save(slot);
      else this.load(slot);
    };
    for (let slot = 1; slot <= slotCount; ++slot) {
      const row = document.createElement("button");
      row.className = "slot";
      row.dataset.slot = String(slot);
      row.textContent = slotText(slot, summaries[slot]);
      row.disabled = !saving && !(summaries[slot].present && summaries[slot].readable);
      row.addEventListener("click", () => done(slot));
      dialog.append(row);
    }
    const close = document.createElement("button");
    close.textContent = "閉じる";
    close.className = "close";
    close.addEventListener("click", () => done(null));
    dialog.append(close);
    dialog.addEventListener("cancel", (event) => {
      event.preventDefault();
      done(null);
    });
    // The story holds still while the list is open.
    this.game.busy = true;
    document.body.append(dialog);
    dialog.showModal();
  }

  quickSave() {
    this.save(quickSlot);
  }

  quickLoad() {
    if (!this.summaries()[quickSlot].present) {
      this.notify("クイックセーブはまだありません");
      return;
    }
    this.load(quickSlot);
  }

  // Written whole by the engine, then committed before the next step.
  async save(slot) {
    if (!this.canSave()) return false;
    const error = this.engineText("save_slot", slot);
    if (error !== "") {
      this.game.showError(error);
      return false;
    }
    const kept = await this.game.commitBeforeNextStep();
    if (kept) this.notify(slot === quickSlot ? "クイックセーブしました" : `スロット ${slot} にセーブしました`);
    return kept;
  }

  // Read and checked whole first: a refused file changes nothing.
  load(slot) {
    const answer = JSON.parse(this.engineText("load_slot", slot));
    if (answer.error !== null) {
      this.game.showError(answer.error);
      return false;
    }
    this.game.restored();
    for (const warning of answer.warnings) this.game.showError(warning);
    this.notify(slot === quickSlot ? "クイックロードしました" : `スロット ${slot} をロードしました`);
    return true;
  }
}

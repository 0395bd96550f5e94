// The game screen of the page: what the engine's host hands over (web
// wasm/web_host.cpp calls Module.zanteraHost) drawn on the canvas with the
// window's layout, the menu with the window's rules, the presses and picks
// passed to the story, and the pump that steps it on a timer as the window's
// Timer2 does.

import { ask } from "./question.js";
import { TextReveal } from "./text_reveal.js";

// StepKind and StoryWait (engine/story.h, engine/host.h), as the engine
// codes a step's outcome: kind * 8 + wait.
const Kind = { RanLine: 0, Waits: 1, Stuck: 2, Stopped: 3, Idle: 4 };
const Wait = { Nothing: 0, Click: 1, Pick: 2, Page: 3, ItemDialog: 4, FinishBox: 5 };
const waitNames = ["nothing", "click", "pick", "page", "item", "finish"];
// The window's pump period (screen/form1.cpp) and a staff-roll page's time
// on screen (Story::kPageMilliseconds).
const pumpMilliseconds = 50;
const pageMilliseconds = 4000;
// The message colours of the window: the command title in navy.
const navy = "#000080";

function font(face) {
  const family = face.pitch === "fixed" ? "ZanteraGothic, IPAGothic, monospace" : "ZanteraPGothic, IPAPGothic, sans-serif";
  return `${face.bold ? "bold " : ""}${face.pixelSize}px ${family}`;
}

export class GameScreen {
  constructor(canvas, layout, engine, title) {
    this.canvas = canvas;
    this.context = canvas.getContext("2d", { alpha: false });
    this.layout = layout;
    this.engine = engine;
    this.title = title;
    this.screen = "title";
    this.scene = null;
    this.portraitShown = null;
    this.portraits = null;
    this.message = "";
    // The message appears at the player's text speed (textSpeed(), set by
    // the page's comforts; 0 until then).
    this.reveal = new TextReveal((shown) => {
      this.message = shown;
      this.paint();
    });
    this.textSpeed = () => 0;
    this.titleText = "";
    this.titleEnabled = true;
    this.listEnabled = true;
    this.rows = [];
    this.listTop = 0;
    this.highlight = -1;
    this.numbered = false;
    this.hiddenMessage = null;
    this.rollText = "";
    this.events = [];
    this.busy = false;
    this.stopped = false;
    // Counts the staff-roll pages handed out, so that a page the game left
    // (back to the title) never reports its time as over.
    this.pageTurn = 0;
    this.menu = document.getElementById("menu");
    this.engine.zanteraHost = {
      record: (json) => this.events.push(json),
      call: (name, args) => this[name](...args),
      scene: (rgb, width, height) => this.setScene(rgb, width, height),
    };
    canvas.addEventListener("mousedown", (event) => this.pressed(event));
    canvas.addEventListener("contextmenu", (event) => event.preventDefault());
    canvas.addEventListener("wheel", (event) => this.wheel(event), { passive: false });
    window.zantera = { events: this.events };
  }

  setPortraits(picture) {
    this.portraits = picture;
  }

  // ---- the engine
  call(name, ...args) {
    return this.engine[`_zantera_web_${name}`](...args);
  }

  error() {
    return this.engine.UTF8ToString(this.call("error"));
  }

  open(storyDir, progressDir) {
    const at = this.engine._malloc(storyDir.length + progressDir.length + 2);
    const bytes = new TextEncoder().encode(`${storyDir}\0${progressDir}\0`);
    this.engine.HEAPU8.set(bytes, at);
    const opened = this.call("open", at, at + storyDir.length + 1);
    this.engine._free(at);
    if (opened !== 0) throw new Error(this.error());
    // Start and Continue once the story's files are in place.
    this.showMenu({ start: true, continue: true });
    this.setWaiting();
  }

  // ---- the menu: Start, Continue and Exit, shown as the window shows them
  showMenu(entries) {
    this.menuEntries = entries;
    const buttons = { start: "スタート(S)", continue: "続きから", exit: "終了(X)" };
    this.menu.replaceChildren();
    for (const [key, label] of Object.entries(buttons)) {
      if (key !== "exit" && !entries[key]) continue;
      const button = document.createElement("button");
      button.textContent = label;
      button.dataset.entry = key;
      button.addEventListener("click", () => this.menuChosen(key));
      this.menu.append(button);
    }
    this.menu.hidden = !entries.shown && !(entries.start || entries.continue);
    // The game menu's own entries (web/game_menu.js) go in beside these.
    this.onMenuShown?.();
  }

  async menuChosen(key) {
    if (key === "exit") {
      // The window's box (TForm1::MENU12Click), Yes the default.
      if (document.querySelector("dialog[open]")) return;
      const held = this.busy;
      this.busy = true;
      const yes = await ask({ id: "exit-box", title: "ゲームの終了", text: "ゲームを終了してもよろしいですか？",
                              yesByDefault: true });
      this.busy = held;
      if (yes) this.close();
      return;
    }
    this.guarded(this.call(key === "start" ? "start" : "continue"));
    this.startPump();
  }

  // The game menu's Return to title, once the player said yes: the story
  // as before a first Start, with the title screen; a staff-roll page still
  // on screen is dropped, and a story an error had stopped pumps again.
  returnToTitle() {
    // Refused (the story's error, as the window shows it): nothing changes.
    if (this.call("return_to_title") < 0) {
      this.showError(this.error());
      return;
    }
    ++this.pageTurn;
    this.busy = false;
    this.stopped = false;
    this.startPump();
    this.setWaiting();
  }

  close() {
    this.stopPump();
    this.screen = "closed";
    this.menu.hidden = true;
    document.documentElement.dataset.state = "closed";
    this.paint();
  }

  // ---- the host's calls
  gameBegun() {
    this.screen = "game-begun";
    this.showMenu({ shown: false });
    this.menu.hidden = true;
    this.startPump();
    this.paint();
  }
  openingScreen() {
    this.screen = "opening";
    this.rollText = "";
    this.paint();
  }
  // Back to the title: the title picture over everything, Start and
  // Continue offered again as at start-up.
  titleScreen() {
    this.screen = "title";
    this.rollText = "";
    this.showMenu({ start: true, continue: true });
    this.menu.hidden = false;
    this.paint();
  }
  gameScreen() {
    this.screen = "game";
    this.rollText = "";
    this.showMenu({ shown: true });
    this.menu.hidden = false;
    this.paint();
  }
  staffRollScreen() {
    this.screen = "staffroll";
    this.paint();
  }
  messageText(text) {
    window.zantera.message = text;
    this.reveal.show(text, this.textSpeed());
  }
  commandTitle(text, enabled) {
    this.titleText = text;
    this.titleEnabled = enabled;
    this.paint();
  }
  enableCommandList(enabled) {
    this.listEnabled = enabled;
    this.paint();
  }
  commandRows(rows) {
    this.rows = rows;
    this.listTop = 0;
    this.highlight = -1;
    this.paint();
  }
  staffRollText(text) {
    this.rollText = text;
    this.paint();
  }
  portrait(n) {
    if (n >= 0 && n < this.layout.portraitCount) this.portraitShown = n;
    this.paint();
  }
  clearPortrait() {
    this.portraitShown = null;
    this.paint();
  }
  setScene(rgb, width, height) {
    if (width === 0) {
      this.scene = null;
    } else {
      const image = new ImageData(width, height);
      for (let i = 0, o = 0; i < rgb.length; i += 3, o += 4) {
        image.data[o] = rgb[i];
        image.data[o + 1] = rgb[i + 1];
        image.data[o + 2] = rgb[i + 2];
        image.data[o + 3] = 255;
      }
      this.scene = image;
    }
    this.paint();
  }

  // @SAV wrote the progress file: it goes to the browser's storage before
  // the story takes its next step.
  // What was kept before stays when the browser refuses it; the player
  // reads why (web/storage.js).
  progressSaved() {
    this.commitBeforeNextStep();
  }

  // The story holds still until the saves folder is in IndexedDB.
  commitBeforeNextStep() {
    this.busy = true;
    this.saving = true;
    this.setWaiting();
    return this.storage.commit().then((kept) => {
      this.saving = false;
      this.busy = false;
      this.setWaiting();
      return kept;
    });
  }

  // A snapshot was put in place (web/slots.js): the menu and the pointer as
  // it left them.
  restored() {
    this.hiddenMessage = null;
    this.stopped = false;
    if (this.screen === "game") this.showMenu({ shown: true });
    this.menu.hidden = !this.call("menu_shown") || this.screen !== "game";
    this.startPump();
    this.setWaiting();
  }

  // ---- drawing, from the bottom to the top as the window stacks them
  paint() {
    const c = this.context;
    const { rects, fonts } = this.layout;
    c.fillStyle = "#000";
    c.fillRect(0, 0, this.layout.clientWidth, this.layout.clientHeight);
    if (this.screen === "title") {
      c.drawImage(this.title, rects.Image3.x, rects.Image3.y, rects.Image3.width, rects.Image3.height);
      return;
    }
    if (this.screen === "staffroll") {
      this.drawText(rects.Label4, this.rollText, fonts.StaffRoll, "#fff", "#000", "center", "middle", false);
      return;
    }
    if (this.screen !== "game") return;
    const scene = rects.Image1;
    if (this.scene) {
      c.save();
      c.beginPath();
      c.rect(scene.x, scene.y, scene.width, scene.height);
      c.clip();
      c.putImageData(this.scene, scene.x, scene.y, 0, 0, Math.min(this.scene.width, scene.width),
                     Math.min(this.scene.height, scene.height));
      c.restore();
    }
    this.drawMessage(rects.Label1, this.message, fonts.Message);
    this.drawText(rects.Label2, this.titleText, fonts.Title, this.titleEnabled ? navy : "#808080", "#fff", "center",
                  "middle", false);
    const face = rects.Image2;
    if (this.portraitShown !== null && this.portraits) {
      const perRow = this.portraits.width / this.layout.portraitWidth;
      const n = this.portraitShown;
      c.drawImage(this.portraits, (n % perRow) * this.layout.portraitWidth,
                  Math.floor(n / perRow) * this.layout.portraitHeight, this.layout.portraitWidth,
                  this.layout.portraitHeight, face.x, face.y, face.width, face.height);
    }
    this.drawList();
  }

  drawList() {
    const c = this.context;
    const list = this.layout.rects.ListBox1;
    const rowHeight = this.layout.commandRowHeight;
    c.fillStyle = "#fff";
    c.fillRect(list.x, list.y, list.width, list.height);
    c.save();
    c.beginPath();
    c.rect(list.x, list.y, list.width, list.height);
    c.clip();
    c.font = font(this.layout.fonts.CommandRow);
    c.textBaseline = "middle";
    c.fillStyle = this.listEnabled ? "#000" : "#808080";
    // The row the arrows stand on (arrowsHighlight), drawn as a selection.
    const shown = this.highlight - this.listTop;
    if (this.listEnabled && this.highlight >= 0 && shown >= 0 && shown <= this.visibleRows()) {
      c.fillStyle = "#000080";
      c.fillRect(list.x, list.y + shown * rowHeight, list.width, rowHeight);
    }
    const numbered = this.numbered;
    this.rows.slice(this.listTop, this.listTop + this.visibleRows() + 1).forEach((row, i) => {
      const text = numbered ? `${this.listTop + i + 1}  ${row}` : row;
      c.fillStyle = i === shown ? "#fff" : this.listEnabled ? "#000" : "#808080";
      c.fillText(text, list.x + 2, list.y + i * rowHeight + rowHeight / 2);
    });
    // Where the rows go on past the list, a bar shows the part in sight.
    if (this.rows.length > this.visibleRows()) {
      const barHeight = (list.height * this.visibleRows()) / this.rows.length;
      c.fillStyle = "#c0c0c0";
      c.fillRect(list.x + list.width - 6, list.y + (list.height * this.listTop) / this.rows.length, 6, barHeight);
    }
    c.restore();
  }

  // The message area's lines as the engine breaks them (the window's line
  // breaking, core/base/message_lines.h), each character at the x the
  // window gives it; remembered for the text, since the page paints often.
  messageLines(text) {
    if (this.laidOutMessage?.text === text) return this.laidOutMessage.lines;
    const bytes = new TextEncoder().encode(text);
    const at = this.engine._malloc(bytes.length + 1);
    try {
      this.engine.HEAPU8.set(bytes, at);
      const lines = JSON.parse(this.engine.UTF8ToString(this.engine._zantera_message_lines(at, bytes.length)));
      this.laidOutMessage = { text, lines };
      window.zantera.messageLines = lines;
      return lines;
    } finally {
      this.engine._free(at);
    }
  }

  drawMessage(rect, text, face) {
    const c = this.context;
    c.fillStyle = "#fff";
    c.fillRect(rect.x, rect.y, rect.width, rect.height);
    if (text === "") return;
    const laidOut = this.messageLines(text);
    c.save();
    c.beginPath();
    c.rect(rect.x, rect.y, rect.width, rect.height);
    c.clip();
    c.font = font(face);
    c.fillStyle = "#000";
    c.strokeStyle = "#000";
    c.textBaseline = "alphabetic";
    c.textAlign = "left";
    for (const line of laidOut.lines) {
      const top = rect.y + line.y;
      if (top > rect.y + rect.height) break;
      const baseline = top + line.ascent;
      for (const [character, x, underlined] of line.chars) {
        c.fillText(character, rect.x + x, baseline);
        if (underlined) {
          const width = c.measureText(character).width;
          c.fillRect(rect.x + x, baseline + 2, width, 1);
        }
      }
    }
    c.restore();
  }

  // text in rect, broken into the lines that fit its width when wrap is
  // set; what lies past the bottom edge is not drawn, as on the window.
  drawText(rect, text, face, colour, background, align, vertical, wrap) {
    const c = this.context;
    if (background) {
      c.fillStyle = background;
      c.fillRect(rect.x, rect.y, rect.width, rect.height);
    }
    c.save();
    c.beginPath();
    c.rect(rect.x, rect.y, rect.width, rect.height);
    c.clip();
    c.font = font(face);
    c.fillStyle = colour;
    c.textBaseline = "top";
    c.textAlign = align;
    const lines = [];
    for (const line of text.split("\n")) {
      if (!wrap) {
        lines.push(line);
        continue;
      }
      let current = "";
      for (const character of line) {
        if (current !== "" && c.measureText(current + character).width > rect.width) {
          lines.push(current);
          current = "";
        }
        current += character;
      }
      lines.push(current);
    }
    const lineHeight = Math.round(face.pixelSize * 1.15);
    const height = lines.length * lineHeight;
    let y = vertical === "middle" ? rect.y + (rect.height - height) / 2 : rect.y;
    const x = align === "center" ? rect.x + rect.width / 2 : rect.x;
    for (const line of lines) {
      if (y > rect.y + rect.height) break;
      c.fillText(line, x, y);
      y += lineHeight;
    }
    c.restore();
  }

  // ---- presses and picks, routed by the elements' order as the window
  // routes them (TForm1::RouteAt)
  pressed(event) {
    event.preventDefault();
    const bounds = this.canvas.getBoundingClientRect();
    const x = ((event.clientX - bounds.left) * this.layout.clientWidth) / bounds.width;
    const y = ((event.clientY - bounds.top) * this.layout.clientHeight) / bounds.height;
    this.pressAt(x, y, event.button);
  }

  // A press at (x, y) of the game screen: 0 the left button, 2 the right.
  pressAt(x, y, button) {
    if (this.busy || this.screen === "title" || this.screen === "closed") return;
    this.onPress?.();
    const inside = (r) => x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
    const { rects } = this.layout;
    if (this.screen === "game" && inside(rects.ListBox1)) {
      if (button !== 0 || !this.listEnabled) return;
      this.pickRow(Math.floor((y - rects.ListBox1.y) / this.layout.commandRowHeight) + this.listTop);
      return;
    }
    if (this.screen === "staffroll") return;
    if (button !== 0 && button !== 2) return;
    // A right press empties the message area at a click wait; a second one
    // brings the message back, the wait unchanged (as the window does).
    const clickWait = document.documentElement.dataset.waits === "click";
    if (this.reveal.revealing()) {
      this.reveal.finish();
      // A left press (or Enter) while the message appears shows it whole.
      if (button === 0 && clickWait) return;
    }
    if (button === 2 && clickWait && this.hiddenMessage !== null) {
      // Back as it was, whole at once.
      window.zantera.message = this.hiddenMessage;
      this.reveal.show(this.hiddenMessage, 0);
      this.hiddenMessage = null;
      return;
    }
    const shownBefore = this.message;
    this.guarded(this.call("press", button === 0 ? 0 : 1));
    if (button === 2 && clickWait && shownBefore !== "" && this.message === "") this.hiddenMessage = shownBefore;
    // The message is read now (the engine noted it): kept for skipping in
    // later plays, without holding the story.
    if (button === 0 && clickWait) this.storage?.commit();
    this.setWaiting();
  }

  // Whether the command list takes a pick now (a choice wait).
  takesPick() {
    return !this.busy && this.screen === "game" && this.listEnabled && document.documentElement.dataset.waits === "pick";
  }

  // A row of the command list, as a click on it.
  pickRow(row) {
    if (this.busy || !this.listEnabled || row < 0 || row >= this.rows.length) return;
    this.onPress?.();
    this.guarded(this.call("pick", row));
    this.setWaiting();
  }

  // The command list's rows that show at once, and the first shown: the
  // list scrolls when it holds more (the wheel over it, or a pick by number).
  visibleRows() {
    return Math.floor(this.layout.rects.ListBox1.height / this.layout.commandRowHeight);
  }
  scrollList(by) {
    const top = Math.max(0, Math.min(this.listTop + by, this.rows.length - this.visibleRows()));
    if (top === this.listTop) return;
    this.listTop = top;
    document.documentElement.dataset.listTop = String(top);
    this.paint();
  }

  // The wheel scrolls the command list over it, and looks back through the
  // messages elsewhere (onWheel, web/keys.js).
  wheel(event) {
    event.preventDefault();
    const bounds = this.canvas.getBoundingClientRect();
    const x = ((event.clientX - bounds.left) * this.layout.clientWidth) / bounds.width;
    const y = ((event.clientY - bounds.top) * this.layout.clientHeight) / bounds.height;
    const list = this.layout.rects.ListBox1;
    if (this.screen === "game" && x >= list.x && x < list.x + list.width && y >= list.y && y < list.y + list.height) {
      this.scrollList(Math.sign(event.deltaY) * 3);
      return;
    }
    if (event.deltaY !== 0) this.onWheel?.(event.deltaY < 0);
  }

  // ---- the pump
  startPump() {
    if (this.timer || this.stopped) return;
    this.timer = setInterval(() => this.pump(), pumpMilliseconds);
    this.loopTimer = setInterval(() => this.call("loop_tick"), 1000);
  }

  stopPump() {
    clearInterval(this.timer);
    clearInterval(this.loopTimer);
    this.timer = null;
  }

  pump() {
    if (this.busy) return;
    // Skipping and auto mode go on from a message before the next step
    // (web/keys.js), as the window's pump does.
    this.onPump?.();
    if (this.busy || this.decodingAhead || this.decodingMusicAhead(() => {})) return;
    this.answer(this.call("step"));
  }

  // Sampled music the next step (or the next staff-roll page) opens is
  // decoded by the browser first, the story held meanwhile, so that its
  // line finds whether the browser can play it (wasm/web_sound.cpp): true
  // while it decodes, then done is called.
  decodingMusicAhead(done) {
    const sound = this.engine.zanteraSound;
    if (!sound) return false;
    const path = this.engine.UTF8ToString(this.call("music_ahead"));
    if (path === "" || sound.knows(path)) return false;
    this.decodingAhead = true;
    sound.decodeAhead(path).then(() => {
      this.decodingAhead = false;
      done();
    });
    return true;
  }

  // A step's outcome: a page, a dialog or the end box held by its line is
  // shown and answered; an error stops the pump and shows the error box.
  answer(code) {
    if (code < 0) {
      this.stopPump();
      this.showError(this.error());
      return;
    }
    const kind = Math.floor(code / 8);
    const wait = code % 8;
    if (kind === Kind.Stopped) {
      this.stopPump();
      this.stopped = true;
      this.showError(this.error());
      return;
    }
    if (kind === Kind.Waits && wait === Wait.Page) {
      this.busy = true;
      this.setWaiting("page");
      const turn = ++this.pageTurn;
      const shown = () => {
        if (turn !== this.pageTurn) return;
        if (this.decodingMusicAhead(shown)) return;
        this.busy = false;
        this.answer(this.call("page_shown"));
      };
      setTimeout(shown, pageMilliseconds);
      return;
    }
    if (kind === Kind.Waits && wait === Wait.ItemDialog) {
      this.busy = true;
      this.itemDialog(JSON.parse(this.engine.UTF8ToString(this.call("item_rows"))));
      return;
    }
    if (kind === Kind.Waits && wait === Wait.FinishBox) {
      this.busy = true;
      this.finishBox();
      return;
    }
    this.setWaiting();
  }

  // What the story waits for, for the player's pointer and the tests.
  setWaiting(what) {
    document.documentElement.dataset.waits = what ?? (this.saving ? "saving" : waitNames[this.call("waits")]);
    this.canvas.style.cursor = document.documentElement.dataset.waits === "click" ? "pointer" : "default";
  }

  guarded(result) {
    if (result < 0) this.showError(this.error());
  }

  // ---- the boxes, as HTML dialogs over the canvas
  box(id, caption, build) {
    const dialog = document.createElement("dialog");
    dialog.id = id;
    const heading = document.createElement("h1");
    heading.textContent = caption;
    dialog.append(heading);
    build(dialog);
    document.body.append(dialog);
    dialog.showModal();
    return dialog;
  }

  showError(text) {
    document.documentElement.dataset.error = text;
    const dialog = this.box("error-box", this.layout.gameTitle, (d) => {
      const p = document.createElement("p");
      p.textContent = text;
      const ok = document.createElement("button");
      ok.textContent = "OK";
      ok.addEventListener("click", () => dialog.remove());
      d.append(p, ok);
    });
  }

  itemDialog(rows) {
    document.documentElement.dataset.waits = "item";
    const choose = (row) => {
      dialog.remove();
      this.busy = false;
      this.guarded(this.call("item_chosen", row));
      this.setWaiting();
    };
    const dialog = this.box("item-dialog", "持ち物", (d) => {
      rows.forEach((row, i) => {
        const button = document.createElement("button");
        button.textContent = row;
        button.className = "item";
        button.addEventListener("click", () => choose(i));
        d.append(button);
      });
      const close = document.createElement("button");
      close.textContent = "閉じる";
      close.className = "close";
      close.addEventListener("click", () => choose(-1));
      d.append(close);
    });
    dialog.addEventListener("cancel", (event) => {
      event.preventDefault();
      choose(-1);
    });
  }

  finishBox() {
    document.documentElement.dataset.waits = "finish";
    // The box's words, as the engine reported them (engine/game_texts.h).
    const texts = JSON.parse(this.events[this.events.length - 1]);
    const dialog = this.box("finish-box", texts.caption, (d) => {
      const p = document.createElement("p");
      p.textContent = texts.text;
      const ok = document.createElement("button");
      ok.textContent = "OK";
      ok.addEventListener("click", () => {
        dialog.remove();
        this.busy = false;
        this.guarded(this.call("finish_closed"));
        this.setWaiting();
      });
      d.append(p, ok);
    });
  }
}

// The page's saves in the browser's storage: the story's data folder of the
// engine (an IDBFS folder) committed to IndexedDB, the persistent-storage
// request, the player's settings, and the message the player reads when the
// browser refuses to keep a save (what it kept before stays as it was).

// How long a commit may take before the page calls it failed: a browser that
// neither completes nor refuses a transaction must not hold the story.
const commitMilliseconds = 15000;
const settingsFile = "page-settings.json";
export const defaultSettings = { volume: 100, effectVolume: 100, muted: false, textSpeed: 0, skipUnread: false,
                                 arrowsHighlight: false, autoDelay: 1500 };

// emscripten's IDBFS answers a failed request with a property of the wrong
// object, which throws inside IndexedDB's event and never calls back: these
// two answer with the request's own error.
function mendIdbfs(engine) {
  const idbfs = engine.FS.filesystems.IDBFS;
  idbfs.storeRemoteEntry = (store, path, entry, callback) => {
    let request;
    try {
      request = store.put(entry, path);
    } catch (error) {
      callback(error);
      return;
    }
    request.onsuccess = () => callback(null);
    request.onerror = (event) => {
      callback(request.error ?? new Error("IndexedDB refused the write"));
      event.preventDefault();
    };
  };
  idbfs.removeRemoteEntry = (store, path, callback) => {
    let request;
    try {
      request = store.delete(path);
    } catch (error) {
      callback(error);
      return;
    }
    request.onsuccess = () => callback(null);
    request.onerror = (event) => {
      callback(request.error ?? new Error("IndexedDB refused the removal"));
      event.preventDefault();
    };
  };
}

// What the player reads for a storage error, in the browser's own words too.
export function storageErrorText(error) {
  const name = error?.name ?? "";
  const why =
    name === "QuotaExceededError"
      ? "ブラウザーの保存領域がいっぱいです"
      : name === "InvalidStateError" || name === "SecurityError"
        ? "このブラウザー（プライベートモードなど）では保存できません"
        : "ブラウザーが保存を拒否しました";
  return `保存できませんでした: ${why}（${error?.message ?? error}）。前回までの保存はそのままです。`;
}

export class Storage {
  constructor(engine, folder, showNotice) {
    this.engine = engine;
    this.folder = folder;
    this.showNotice = showNotice;
    this.settings = { ...defaultSettings };
    this.pending = Promise.resolve();
    mendIdbfs(engine);
  }

  // The settings kept in the folder (they travel with no save file).
  loadSettings() {
    try {
      const text = new TextDecoder().decode(this.engine.FS.readFile(`${this.folder}/${settingsFile}`));
      this.settings = { ...defaultSettings, ...JSON.parse(text) };
    } catch {
      this.settings = { ...defaultSettings };
    }
    return this.settings;
  }

  saveSettings() {
    this.engine.FS.writeFile(`${this.folder}/${settingsFile}`, JSON.stringify(this.settings));
    return this.commit();
  }

  // Asks the browser not to evict the saves; the answer is noted for the
  // player's page (data-persisted) and never holds anything up.
  askPersistence() {
    if (this.persistAsked) return;
    this.persistAsked = true;
    navigator.storage
      ?.persist?.()
      .then((granted) => {
        document.documentElement.dataset.persisted = String(granted);
      })
      .catch(() => {});
  }

  // The folder to IndexedDB, after any commit still running: resolves true
  // when it is there, false after telling the player it is not.
  commit() {
    this.askPersistence();
    const run = () =>
      new Promise((resolve) => {
        let settled = false;
        const settle = (error) => {
          if (settled) return;
          settled = true;
          clearTimeout(timer);
          if (error) this.failed(error);
          resolve(!error);
        };
        const timer = setTimeout(() => settle(new Error("IndexedDB did not answer")), commitMilliseconds);
        try {
          this.engine.FS.syncfs(false, (error) => settle(error));
        } catch (error) {
          settle(error);
        }
      });
    // How many commits are still on their way, for the tests (data-commits).
    this.running = (this.running ?? 0) + 1;
    document.documentElement.dataset.commits = String(this.running);
    this.pending = this.pending.then(run).then((kept) => {
      this.running -= 1;
      document.documentElement.dataset.commits = String(this.running);
      return kept;
    });
    return this.pending;
  }

  failed(error) {
    document.documentElement.dataset.storageError = String(error?.message ?? error);
    this.showNotice(storageErrorText(error));
  }
}

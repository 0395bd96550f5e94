// The story's sound in the page: music, effects, the player's level and
// mute, and the click that lets the browser play sound at all.
//
// The engine (wasm/web_sound.cpp) checks every file with the desktop's rules
// first and times MIDI music itself; what it hands over here is decoded and
// played as the desktop plays it: one piece at a time (opening one silences
// the one before), played once, again by the engine's loop when it has
// ended; effects on one channel of their own, so that a new effect cuts off
// the one sounding while music plays on. MIDI goes to FluidSynth compiled
// for the browser (web/midi.js), which renders in an AudioWorklet: one
// synthesiser for the music, one for effects.
import { decodeAdpcmWav, isAdpcmWav } from "./adpcm.js";
import { decodeAiff, isAiff } from "./aiff.js";
import { MidiPlayer } from "./midi.js";

// The desktop's mixer level for a volume in per cent (screen/player_settings.h,
// PlayerSettings::Level): 0 to 128, where 128 plays the sound as it is.
const mixerMax = 128;
function mixerLevel(percent, muted) {
  return muted ? 0 : Math.floor((percent * mixerMax) / 100);
}

function percentOf(level) {
  return Math.round(Math.min(1, Math.max(0, Number(level) || 0)) * 100);
}

// Decoded effects kept for playing again: a story plays a handful of
// effects over and over.
const keptEffects = 16;

export class Sound {
  // engine: the page's engine (its files hold the story's sound);
  // synthVoices: the desktop synthesiser's voice cap.
  constructor(engine, synthVoices) {
    this.engine = engine;
    this.context = new AudioContext();
    // Music goes through the player's music level, effects through the
    // effect level, as the desktop's mixer has one for each.
    this.master = this.context.createGain();
    this.master.connect(this.context.destination);
    this.effectGain = this.context.createGain();
    this.effectGain.connect(this.context.destination);
    this.volume = 100;
    this.effectVolume = 100;
    this.muted = false;
    this.applyLevel();
    this.midi = new MidiPlayer(this.context, this.master, synthVoices);
    // MIDI effects on a synthesiser of their own, so that music plays on.
    this.midiEffects = new MidiPlayer(this.context, this.effectGain, synthVoices);
    this.music = null;
    this.effect = null;
    this.effectTurn = 0;
    this.effects = new Map();
    // Pieces decoded before the line that opens them runs: path to {buffer}
    // or {refused: true} once decoded, to a promise meanwhile.
    this.ahead = new Map();
    this.waitForClick();
  }

  // ---- the player's level (the page's keys and settings call these)
  // level: 0 to 1, the desktop's volume over 100.
  setLevel(level) {
    this.volume = percentOf(level);
    this.applyLevel();
  }
  setEffectLevel(level) {
    this.effectVolume = percentOf(level);
    this.applyLevel();
  }
  setMuted(muted) {
    this.muted = Boolean(muted);
    this.applyLevel();
  }
  applyLevel() {
    this.master.gain.value = mixerLevel(this.volume, this.muted) / mixerMax;
    this.effectGain.gain.value = mixerLevel(this.effectVolume, this.muted) / mixerMax;
  }

  // ---- the browser plays no sound before the player has pressed something
  // on the page: until then a small notice over the page says that sound
  // waits for a click, and the first press or key lets it play.
  waitForClick() {
    if (this.context.state === "running") return;
    const notice = document.createElement("p");
    notice.id = "sound-waiting";
    notice.setAttribute("role", "status");
    notice.textContent = "♪ クリックすると音が出ます";
    Object.assign(notice.style, {
      position: "fixed", top: "0", right: "0", margin: "0", padding: "0.2em 0.6em", font: "12px sans-serif",
      color: "#fff", background: "rgba(0, 0, 0, 0.6)", pointerEvents: "none", zIndex: "2",
    });
    document.body.append(notice);
    const unlock = () => {
      this.context.resume().catch(() => {});
    };
    const events = ["pointerdown", "keydown"];
    for (const name of events) window.addEventListener(name, unlock, true);
    this.context.addEventListener("statechange", () => {
      if (this.context.state !== "running") return;
      notice.remove();
      for (const name of events) window.removeEventListener(name, unlock, true);
    });
  }

  // The file's bytes as the engine holds them; null when it has none.
  read(path) {
    try {
      return this.engine.FS.readFile(path);
    } catch {
      return null;
    }
  }

  // Sound the page decodes itself (kind: "aiff" or "adpcm"), in a worker
  // (web/sound_decode_worker.js); on the page's thread where the worker
  // cannot run.
  decodeAside(kind, bytes) {
    const decodeHere = () => (kind === "aiff" ? decodeAiff(bytes) : decodeAdpcmWav(bytes));
    if (!this.decoder) {
      const worker = new Worker(new URL("./sound_decode_worker.js", import.meta.url), { type: "module" });
      this.decoder = { worker, next: 0, waiting: new Map() };
      worker.onmessage = ({ data }) => {
        const { resolve, reject } = this.decoder.waiting.get(data.id);
        this.decoder.waiting.delete(data.id);
        if (data.error) reject(new Error(data.error));
        else resolve(data);
      };
      worker.onerror = (event) => {
        event.preventDefault();
        const waiting = [...this.decoder.waiting.values()];
        this.decoder.broken = true;
        this.decoder.waiting.clear();
        for (const { fallBack } of waiting) fallBack();
      };
    }
    if (this.decoder.broken) return new Promise((resolve) => resolve(decodeHere()));
    return new Promise((resolve, reject) => {
      const id = this.decoder.next++;
      const fallBack = () => {
        try {
          resolve(decodeHere());
        } catch (error) {
          reject(error);
        }
      };
      this.decoder.waiting.set(id, { resolve, reject, fallBack });
      this.decoder.worker.postMessage({ id, kind, bytes });
    });
  }

  // Decoded sound for the bytes: by the page for AIFF (the browser refuses
  // it) and for ADPCM WAV where the browser refuses that (the desktop's
  // mixer plays it as an effect), by the browser for the rest.
  async decode(bytes) {
    let decoded;
    if (isAiff(bytes)) {
      decoded = await this.decodeAside("aiff", bytes);
    } else {
      try {
        return await this.context.decodeAudioData(bytes.slice().buffer);
      } catch (error) {
        if (!isAdpcmWav(bytes)) throw error;
      }
      decoded = await this.decodeAside("adpcm", bytes);
    }
    const { sampleRate, channels } = decoded;
    const buffer = new AudioBuffer({ length: Math.max(1, channels[0].length), numberOfChannels: channels.length,
                                     sampleRate });
    channels.forEach((samples, c) => buffer.copyToChannel(samples, c));
    return buffer;
  }

  // ---- music decoded ahead (web/game_screen.js holds the story meanwhile)
  // Whether the browser's answer for path is in.
  knows(path) {
    const known = this.ahead.get(path);
    return known !== undefined && !(known instanceof Promise);
  }

  // Decodes the piece at path before its line runs; resolves once the
  // answer is in. Only the piece next in line is kept.
  decodeAhead(path) {
    const known = this.ahead.get(path);
    if (known instanceof Promise) return known;
    if (known) return Promise.resolve();
    this.ahead.clear();
    const bytes = this.read(path);
    const decoding = (bytes ? this.decode(bytes) : Promise.reject(new Error("no such file"))).then(
      (buffer) => this.ahead.set(path, { buffer }),
      (error) => {
        console.warn(`the music ${path} cannot be decoded: ${error?.message ?? error}`);
        this.ahead.set(path, { refused: true });
      });
    this.ahead.set(path, decoding);
    return decoding;
  }

  // Whether the browser could not decode the piece (the engine asks as the
  // line opens it, and stops the story with the desktop's error).
  refused(path) {
    const known = this.ahead.get(path);
    return Boolean(known && known.refused);
  }

  // ---- music (the engine's Host calls)
  // path: the file in the engine's files; midi: the piece as the engine
  // times it, for MIDI music (null for other music).
  openMusic(path, midi) {
    this.stopMusic();
    this.midi.close();
    const piece = { path, midi, wanted: false, source: null, endsAt: 0, buffer: null, failed: false };
    this.music = piece;
    if (midi) {
      this.midi.open(midi);
      return;
    }
    const ahead = this.ahead.get(path);
    if (ahead && ahead.buffer) {
      this.ahead.delete(path);
      piece.buffer = ahead.buffer;
      return;
    }
    const bytes = this.read(path);
    if (!bytes) {
      piece.failed = true;
      return;
    }
    this.decode(bytes).then((buffer) => {
      piece.buffer = buffer;
      if (this.music === piece && piece.wanted) this.startPiece(piece);
    }, (error) => {
      piece.failed = true;
      console.warn(`the music ${path} cannot be decoded: ${error.message ?? error}`);
    });
  }

  playMusic() {
    const piece = this.music;
    if (!piece || this.musicPlaying()) return;
    piece.wanted = true;
    if (piece.midi) {
      this.midi.play();
    } else if (piece.buffer) {
      this.startPiece(piece);
    }
  }

  startPiece(piece) {
    const source = new AudioBufferSourceNode(this.context, { buffer: piece.buffer });
    source.connect(this.master);
    source.start();
    piece.source = source;
    piece.endsAt = this.context.currentTime + piece.buffer.duration;
  }

  stopMusic() {
    const piece = this.music;
    if (!piece) return;
    piece.wanted = false;
    if (piece.midi) this.midi.stop();
    if (piece.source) {
      piece.source.stop();
      piece.source.disconnect();
      piece.source = null;
    }
  }

  // Whether the piece sounds on: MIDI is timed by the engine (its last
  // event, not the synthesiser's release tail), so it counts as playing
  // here; other music until its last sample, or while it is being decoded.
  musicPlaying() {
    const piece = this.music;
    if (!piece || !piece.wanted || piece.failed) return false;
    if (piece.midi) return true;
    if (!piece.source) return true;
    return this.context.currentTime < piece.endsAt;
  }

  // ---- effects: one at a time; every effect line cuts off the one sounding,
  // even when its own file cannot be played (path null). midi: the piece
  // as the engine times it, for a MIDI effect.
  playEffect(path, midi) {
    const turn = ++this.effectTurn;
    if (this.effect) {
      this.effect.stop();
      this.effect.disconnect();
      this.effect = null;
    }
    this.midiEffects.close();
    if (!path) return;
    if (midi) {
      this.midiEffects.open(midi);
      this.midiEffects.play();
      return;
    }
    let decoded = this.effects.get(path);
    if (!decoded) {
      const bytes = this.read(path);
      if (!bytes) return;
      decoded = this.decode(bytes);
      this.effects.set(path, decoded);
      if (this.effects.size > keptEffects) this.effects.delete(this.effects.keys().next().value);
    }
    decoded.then((buffer) => {
      if (turn !== this.effectTurn) return;
      const source = new AudioBufferSourceNode(this.context, { buffer });
      source.connect(this.effectGain);
      source.start();
      this.effect = source;
    }, (error) => {
      this.effects.delete(path);
      console.warn(`the effect ${path} cannot be decoded: ${error.message ?? error}`);
    });
  }
}

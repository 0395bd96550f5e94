// MIDI music in the page: FluidSynth compiled for the browser (npm's
// js-synthesizer) with the General MIDI sound font the desktop game uses,
// rendering in an AudioWorklet, so that the page's own thread never waits
// for the synthesiser. Loaded the first time a story plays MIDI: a story
// without MIDI is published without the synthesiser and the sound font
// (synth/ and soundfont.sf2 beside the page).
//
// Its calls return at once; what they ask of the synthesiser is done in
// turn, after the synthesiser and the font have loaded.

const synthFiles = {
  main: "synth/js-synthesizer.min.js",
  fluidsynth: "synth/libfluidsynth.js",
  worklet: "synth/js-synthesizer.worklet.min.js",
  font: "soundfont.sf2",
};

// The desktop's synthesiser gain (media/midi_synth.cpp): FluidSynth's own
// default is quiet for one piece of game music.
const synthGain = 1.0;

function loadScript(src) {
  return new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = src;
    script.onload = resolve;
    script.onerror = () => reject(new Error(`${src} could not be loaded`));
    document.head.append(script);
  });
}

// The synthesiser's scripts in the page and in its AudioWorklet, and the
// sound font's bytes: loaded once, for the music's player and the effects'.
let loaded = null;
function loadSynthesiser(context) {
  loaded ??= (async () => {
    const font = fetch(synthFiles.font).then((response) => {
      if (!response.ok) throw new Error(`${synthFiles.font} could not be read (${response.status})`);
      return response.arrayBuffer();
    });
    await loadScript(synthFiles.main);
    await context.audioWorklet.addModule(synthFiles.fluidsynth);
    await context.audioWorklet.addModule(synthFiles.worklet);
    return font;
  })();
  return loaded;
}

// One piece at a time on a synthesiser of its own.
export class MidiPlayer {
  constructor(context, destination, voices) {
    this.context = context;
    this.destination = destination;
    this.voices = voices;
    this.synth = null;
    this.turns = Promise.resolve();
    this.piece = null;
  }

  // The synthesiser with the sound font, made once.
  start() {
    this.starting ??= (async () => {
      const font = await loadSynthesiser(this.context);
      const synth = new window.JSSynth.AudioWorkletNodeSynthesizer();
      // Voices capped as on the desktop: a piece that strikes thousands of
      // notes at once steals voices instead of overloading the audio thread.
      const node = synth.createAudioNode(this.context, { polyphony: this.voices, initialGain: synthGain });
      node.connect(this.destination);
      // A copy: the font's bytes go over to the worklet.
      await synth.loadSFont(font.slice(0));
      this.synth = synth;
      return synth;
    })();
    return this.starting;
  }

  // What to do with the synthesiser, after what was asked before it.
  then(work) {
    this.turns = this.turns.then(() => this.start()).then(work).catch((error) => {
      console.warn(`MIDI: ${error.message ?? error}`);
    });
    return this.turns;
  }

  // piece: standard MIDI bytes, as the engine times them.
  open(piece) {
    this.piece = piece;
    this.then((synth) => synth.stopPlayer());
  }

  // The open piece from its start, as the desktop plays it again after its
  // end or a stop: a fresh sequencer on a reset synthesiser, played once.
  play() {
    const piece = this.piece;
    if (!piece) return;
    this.then(async (synth) => {
      if (this.piece !== piece) return;
      synth.stopPlayer();
      await synth.resetPlayer();
      synth.midiSystemReset();
      await synth.addSMFDataToPlayer(piece.slice().buffer);
      synth.setPlayerLoop(1);
      await synth.playPlayer();
    });
  }

  stop() {
    if (!this.synth && !this.starting) return;
    this.then((synth) => {
      synth.stopPlayer();
      synth.midiAllSoundsOff();
    });
  }

  close() {
    if (!this.piece) return;
    this.stop();
    this.piece = null;
  }
}

// Sound the page decodes itself (AIFF, web/aiff.js; ADPCM WAV,
// web/adpcm.js), decoded beside the page's own thread: a long piece takes a
// few hundred milliseconds to decode, which would hold up the page.
import { decodeAdpcmWav } from "./adpcm.js";
import { decodeAiff } from "./aiff.js";

const decoders = { aiff: decodeAiff, adpcm: decodeAdpcmWav };

self.onmessage = ({ data: { id, kind, bytes } }) => {
  try {
    const { sampleRate, channels } = decoders[kind](bytes);
    self.postMessage({ id, sampleRate, channels }, channels.map((samples) => samples.buffer));
  } catch (error) {
    self.postMessage({ id, error: error.message ?? String(error) });
  }
};

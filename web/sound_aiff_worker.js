// AIFF decoded beside the page's own thread (web/aiff.js): a long piece
// takes a few hundred milliseconds to decode, which would hold up the page.
import { decodeAiff } from "./aiff.js";

self.onmessage = ({ data: { id, bytes } }) => {
  try {
    const { sampleRate, channels } = decodeAiff(bytes);
    self.postMessage({ id, sampleRate, channels }, channels.map((samples) => samples.buffer));
  } catch (error) {
    self.postMessage({ id, error: error.message ?? String(error) });
  }
};

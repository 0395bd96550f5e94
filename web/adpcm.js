// WAV effects in MS ADPCM and IMA ADPCM, decoded by the page itself: the
// desktop's mixer plays them, the browser's decoder refuses them. Gives what
// an AudioBuffer holds: the rate and one Float32Array of samples a channel,
// each a 16-bit sample over 32768.
//
// A file is read as the desktop's mixer reads it: blocks as the format
// chunk sizes them, a last block cut short played as far as it goes, and a
// format chunk the mixer refuses (wrong sample size, a block too small for
// its own header, a coefficient table shorter than the fixed one, or one
// that differs from it) refused here too, with a reason.

const msAdpcm = 0x0002;
const imaAdpcm = 0x0011;

// The 16-bit sample range every decoded sample is held to.
function clamp16(value) {
  return value < -32768 ? -32768 : value > 32767 ? 32767 : value;
}

// The coefficient pairs every MS ADPCM file starts its table with; a file
// may add its own after them.
const msCoefficients = [[256, 0], [512, -256], [0, 0], [192, 64], [240, 0], [460, -208], [392, -232]];
// How a nibble scales the next step.
const msAdaptation = [230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230];

const imaSteps = [
  7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88, 97, 107,
  118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963,
  1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894,
  6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794,
  32767,
];
const imaIndexSteps = [-1, -1, -1, -1, 2, 4, 6, 8];

function fourCC(view, at) {
  return String.fromCharCode(view.getUint8(at), view.getUint8(at + 1), view.getUint8(at + 2), view.getUint8(at + 3));
}

function viewOf(bytes) {
  return new DataView(bytes.buffer ?? bytes, bytes.byteOffset ?? 0, bytes.byteLength);
}

// The format chunk's body and the data chunk's bytes that are there (a data
// chunk that says it runs past the end of the file holds what is there).
function chunks(view) {
  let fmt = null;
  let data = null;
  for (let at = 12; at + 8 <= view.byteLength && !data;) {
    const id = fourCC(view, at);
    const size = view.getUint32(at + 4, true);
    const body = at + 8;
    const end = Math.min(view.byteLength, body + size);
    if (id === "fmt " && !fmt) fmt = { at: body, size: end - body };
    else if (id === "data" && fmt) data = { at: body, end };
    at = body + size + (size & 1);
  }
  return { fmt, data };
}

// Whether bytes hold a WAV file in one of the ADPCM formats decoded here.
export function isAdpcmWav(bytes) {
  if (bytes.byteLength < 12) return false;
  const view = viewOf(bytes);
  if (fourCC(view, 0) !== "RIFF" || fourCC(view, 8) !== "WAVE") return false;
  const { fmt } = chunks(view);
  if (!fmt || fmt.size < 2) return false;
  const format = view.getUint16(fmt.at, true);
  return format === msAdpcm || format === imaAdpcm;
}

// The format chunk's fields, and the checks both formats share.
function readFormat(view, fmt) {
  if (fmt.size < 16) throw new Error("its format chunk is too short");
  const field = (offset) => view.getUint16(fmt.at + offset, true);
  const format = {
    kind: field(0),
    channels: field(2),
    rate: view.getUint32(fmt.at + 4, true),
    blockAlign: field(12),
    bits: field(14),
    extra: fmt.size >= 18 ? Math.min(field(16), fmt.size - 18) : 0,
  };
  format.samplesPerBlock = format.extra >= 2 ? field(18) : 0;
  if (format.channels < 1) throw new Error(`its header says it has ${format.channels} channels`);
  if (format.rate < 1) throw new Error(`its header says it plays ${format.rate} samples a second`);
  if (format.bits !== 4) throw new Error(`its header says ${format.bits} bits a sample, not 4`);
  return format;
}

// The frames a whole block holds: as many as its bytes can, or fewer where
// the header says so; a header that says more is refused, as the desktop's
// mixer refuses it.
function blockFrames(format, header, capacity) {
  const { samplesPerBlock } = format;
  if (samplesPerBlock === 0) return capacity;
  if (samplesPerBlock > capacity) {
    throw new Error(`its header says a block holds ${samplesPerBlock} samples, more than its ${format.blockAlign} bytes can`);
  }
  return samplesPerBlock;
}

// The frames a block of `bytes` bytes holds beyond its header's, in the
// given format: whole groups of 4 bytes a channel for IMA ADPCM (any byte,
// for one channel), whole frames of nibbles for MS ADPCM.
function imaBodyFrames(bytes, channels) {
  if (channels === 1) return bytes * 2;
  return Math.floor(bytes / (4 * channels)) * 8;
}
function msBodyFrames(bytes, channels) {
  return Math.floor((bytes * 2) / channels);
}

function decodeIma(view, format, data, out) {
  const { channels, blockAlign } = format;
  const header = 4 * channels;
  if (blockAlign < header || (blockAlign - header) % 4 !== 0) {
    throw new Error(`its blocks of ${blockAlign} bytes do not hold a header and whole runs of samples`);
  }
  const whole = blockFrames(format, header, 1 + imaBodyFrames(blockAlign - header, channels));
  const sample = new Int32Array(channels);
  const index = new Int32Array(channels);
  let frame = 0;
  for (let block = data.at; block + header <= data.end; block += blockAlign) {
    const end = Math.min(data.end, block + blockAlign);
    for (let c = 0; c < channels; ++c) {
      sample[c] = view.getInt16(block + 4 * c, true);
      index[c] = Math.min(88, view.getUint8(block + 4 * c + 2));
      out[c][frame] = sample[c];
    }
    const frames = Math.min(whole, 1 + imaBodyFrames(end - block - header, channels)) - 1;
    // Each channel's nibbles come in runs of 4 bytes (8 samples), the
    // channels taking turns; the low nibble of a byte first.
    for (let n = 0; n < frames; ++n) {
      const group = Math.floor(n / 8);
      const within = n % 8;
      for (let c = 0; c < channels; ++c) {
        const byte = view.getUint8(block + header + (group * channels + c) * 4 + (within >> 1));
        const nibble = within & 1 ? byte >> 4 : byte & 0x0f;
        const step = imaSteps[index[c]];
        let delta = step >> 3;
        if (nibble & 4) delta += step;
        if (nibble & 2) delta += step >> 1;
        if (nibble & 1) delta += step >> 2;
        sample[c] = clamp16(nibble & 8 ? sample[c] - delta : sample[c] + delta);
        index[c] = Math.min(88, Math.max(0, index[c] + imaIndexSteps[nibble & 7]));
        out[c][frame + 1 + n] = sample[c];
      }
    }
    frame += 1 + frames;
  }
  return frame;
}

// The coefficient table of an MS ADPCM format chunk: the fixed pairs
// first, as the desktop's mixer insists.
function msTable(view, fmt, format) {
  if (format.extra < 4) throw new Error("its format chunk has no coefficient table");
  const count = view.getUint16(fmt.at + 20, true);
  if (count < msCoefficients.length) throw new Error(`its coefficient table has ${count} pairs, fewer than 7`);
  if (22 + count * 4 > 18 + format.extra) throw new Error(`its coefficient table of ${count} pairs runs past its chunk`);
  const table = [];
  for (let i = 0; i < count; ++i) {
    const pair = [view.getInt16(fmt.at + 22 + 4 * i, true), view.getInt16(fmt.at + 24 + 4 * i, true)];
    if (i < msCoefficients.length && (pair[0] !== msCoefficients[i][0] || pair[1] !== msCoefficients[i][1])) {
      throw new Error(`its coefficient pair ${i} is not the fixed one`);
    }
    table.push(pair);
  }
  return table;
}

function decodeMs(view, fmt, format, data, out) {
  const { channels, blockAlign } = format;
  const table = msTable(view, fmt, format);
  const header = 7 * channels;
  if (blockAlign < header) throw new Error(`its blocks of ${blockAlign} bytes are shorter than their own header`);
  const whole = blockFrames(format, header, 2 + msBodyFrames(blockAlign - header, channels));
  const coefficient = Array.from({ length: channels }, () => table[0]);
  const delta = new Int32Array(channels);
  const older = new Int32Array(channels);
  const newer = new Int32Array(channels);
  let frame = 0;
  for (let block = data.at; block + header <= data.end; block += blockAlign) {
    const end = Math.min(data.end, block + blockAlign);
    // The block's header: each channel's predictor, its first step, its
    // second sample and its first, each field for every channel in turn.
    for (let c = 0; c < channels; ++c) {
      const predictor = view.getUint8(block + c);
      if (predictor >= table.length) throw new Error(`a block names coefficient pair ${predictor} of ${table.length}`);
      coefficient[c] = table[predictor];
      delta[c] = view.getInt16(block + channels + 2 * c, true);
      newer[c] = view.getInt16(block + 3 * channels + 2 * c, true);
      older[c] = view.getInt16(block + 5 * channels + 2 * c, true);
      out[c][frame] = older[c];
      out[c][frame + 1] = newer[c];
    }
    const frames = Math.max(0, Math.min(whole, 2 + msBodyFrames(end - block - header, channels)) - 2);
    // Nibbles in sample order, channels taking turns; the high nibble of a
    // byte first.
    for (let n = 0; n < frames * channels; ++n) {
      const c = n % channels;
      const byte = view.getUint8(block + header + (n >> 1));
      const nibble = n & 1 ? byte & 0x0f : byte >> 4;
      const predicted = Math.trunc((newer[c] * coefficient[c][0] + older[c] * coefficient[c][1]) / 256);
      const sample = clamp16(predicted + (nibble >= 8 ? nibble - 16 : nibble) * delta[c]);
      delta[c] = Math.max(16, Math.trunc((delta[c] * msAdaptation[nibble]) / 256));
      older[c] = newer[c];
      newer[c] = sample;
      out[c][frame + 2 + Math.floor(n / channels)] = sample;
    }
    frame += 2 + frames;
  }
  return frame;
}

// bytes: an ArrayBuffer or a typed array of the whole file. Throws an Error
// saying what is wrong with a file that is no ADPCM WAV this decodes.
export function decodeAdpcmWav(bytes) {
  if (!isAdpcmWav(bytes)) throw new Error("it is not a WAV file in MS ADPCM or IMA ADPCM");
  const view = viewOf(bytes);
  const { fmt, data } = chunks(view);
  if (!data) throw new Error("it has no data chunk");
  const format = readFormat(view, fmt);
  // The most frames the data could hold: 2 a byte, and a header's.
  const most = Math.floor(((data.end - data.at) * 2) / format.channels) + 2;
  const wide = Array.from({ length: format.channels }, () => new Int16Array(Math.max(1, most)));
  const frames = format.kind === imaAdpcm ? decodeIma(view, format, data, wide) : decodeMs(view, fmt, format, data, wide);
  const channels = wide.map((samples) => {
    const out = new Float32Array(frames);
    for (let i = 0; i < frames; ++i) out[i] = samples[i] / 32768;
    return out;
  });
  return { sampleRate: format.rate, channels };
}

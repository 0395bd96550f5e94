// AIFF and AIFF-C sound, decoded by the page itself: the browser's decoder
// refuses AIFF, which the game plays as music and as effects. Gives what an
// AudioBuffer holds: the rate and one Float32Array of samples a channel,
// each in -1 to 1 (an n-bit sample divided by 2^(n-1), as other decoders do).

// The 80-bit extended float of a COMM chunk's sample rate.
function extendedFloat(view, at) {
  const exponent = view.getUint16(at) & 0x7fff;
  const sign = view.getUint16(at) & 0x8000 ? -1 : 1;
  const high = view.getUint32(at + 2);
  const low = view.getUint32(at + 6);
  if (exponent === 0 && high === 0 && low === 0) return 0;
  return sign * (high * 2 ** (exponent - 16383 - 31) + low * 2 ** (exponent - 16383 - 63));
}

function fourCC(view, at) {
  return String.fromCharCode(view.getUint8(at), view.getUint8(at + 1), view.getUint8(at + 2), view.getUint8(at + 3));
}

export function isAiff(bytes) {
  if (bytes.byteLength < 12) return false;
  const view = new DataView(bytes.buffer ?? bytes, bytes.byteOffset ?? 0, bytes.byteLength);
  return fourCC(view, 0) === "FORM" && ["AIFF", "AIFC"].includes(fourCC(view, 8));
}

// bytes: an ArrayBuffer or a typed array of the whole file. Throws an Error
// saying what is wrong with a file that is no AIFF this decodes.
export function decodeAiff(bytes) {
  const view = new DataView(bytes.buffer ?? bytes, bytes.byteOffset ?? 0, bytes.byteLength);
  if (!isAiff(bytes)) throw new Error("it is not an AIFF file");
  const compressed = fourCC(view, 8) === "AIFC";
  const end = Math.min(view.byteLength, 8 + view.getUint32(4));
  let format = null;
  let sound = null;
  for (let at = 12; at + 8 <= end;) {
    const id = fourCC(view, at);
    const size = view.getUint32(at + 4);
    const body = at + 8;
    if (body + size > view.byteLength) throw new Error(`its ${id} chunk runs past the end of the file`);
    if (id === "COMM") {
      if (size < 18) throw new Error("its COMM chunk is too short");
      format = {
        channels: view.getInt16(body),
        frames: view.getUint32(body + 2),
        bits: view.getInt16(body + 6),
        rate: extendedFloat(view, body + 8),
        kind: compressed && size >= 22 ? fourCC(view, body + 18) : "NONE",
      };
    } else if (id === "SSND") {
      sound = { at: body + 8 + view.getUint32(body), end: body + size };
    }
    at = body + size + (size & 1);
  }
  if (!format) throw new Error("it has no COMM chunk");
  if (!sound) throw new Error("it has no SSND chunk");
  const { channels, frames, bits, rate, kind } = format;
  if (channels < 1 || channels > 32) throw new Error(`it has ${channels} channels`);
  if (!(rate >= 3000 && rate <= 768000)) throw new Error(`its sample rate ${rate} is not one a player can use`);
  const kinds = {
    NONE: { little: false, float: false },
    twos: { little: false, float: false },
    sowt: { little: true, float: false },
    fl32: { little: false, float: true, bits: 32 },
    FL32: { little: false, float: true, bits: 32 },
    fl64: { little: false, float: true, bits: 64 },
    FL64: { little: false, float: true, bits: 64 },
  };
  const coding = kinds[kind];
  if (!coding) throw new Error(`its compression '${kind}' is not one this player reads`);
  const sampleBits = coding.bits ?? bits;
  if (!coding.float && (sampleBits < 1 || sampleBits > 32)) throw new Error(`its ${sampleBits}-bit samples cannot be read`);
  const sampleBytes = Math.ceil(sampleBits / 8);
  const available = Math.floor((sound.end - sound.at) / (sampleBytes * channels));
  const length = Math.min(frames, Math.max(0, available));
  const out = Array.from({ length: channels }, () => new Float32Array(length));
  const scale = 2 ** (sampleBytes * 8 - 1);
  for (let frame = 0, at = sound.at; frame < length; ++frame) {
    for (let c = 0; c < channels; ++c, at += sampleBytes) {
      let value;
      if (coding.float) {
        value = sampleBits === 32 ? view.getFloat32(at) : view.getFloat64(at);
      } else {
        // Samples are left-justified in whole bytes, most significant first
        // (last, for 'sowt').
        let raw = 0;
        for (let k = 0; k < sampleBytes; ++k) {
          raw = raw * 256 + view.getUint8(coding.little ? at + sampleBytes - 1 - k : at + k);
        }
        if (raw >= scale) raw -= 2 * scale;
        value = raw / scale;
      }
      out[c][frame] = value;
    }
  }
  return { sampleRate: rate, channels: out };
}

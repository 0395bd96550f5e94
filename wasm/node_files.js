// Appended to the glue of the programs that run under node (--post-js): the
// real file system and environment as a native program sees them.
//
// - File names are bytes. A story's names are often code page 932, which is
//   not UTF-8; the glue would turn such bytes into U+FFFD and open another
//   file. Here a byte that is no part of a UTF-8 character travels in a
//   JavaScript string as the lone surrogate U+DC80 + (byte - 0x80), and node
//   is handed the bytes back as a Buffer, so every name round-trips.
// - A file opened without blocking stays so (the glue drops the flag), so a
//   named pipe is refused instead of waiting for a writer.
// - The environment is the process's, not the glue's made-up one (HOME,
//   XDG_DATA_HOME say where the player's data lives).

function zanteraBytesToString(bytes, start, end) {
  var out = '';
  var i = start;
  while (i < end) {
    var b = bytes[i];
    var length = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    var code = length === 1 ? b : length === 2 ? b & 0x1F : length === 3 ? b & 0x0F : b & 0x07;
    var whole = length > 0 && i + length <= end;
    for (var k = 1; whole && k < length; ++k) {
      var c = bytes[i + k];
      if ((c & 0xC0) !== 0x80) whole = false;
      code = (code << 6) | (c & 0x3F);
    }
    if (whole && ((length === 3 && code < 0x800) || (length === 4 && code < 0x10000) || code > 0x10FFFF ||
                  (code >= 0xD800 && code <= 0xDFFF))) {
      whole = false;
    }
    if (!whole) {
      out += String.fromCharCode(0xDC00 + b);  // b is 0x80 or more here
      i += 1;
      continue;
    }
    out += String.fromCodePoint(code);
    i += length;
  }
  return out;
}

// The bytes a string stands for: UTF-8, but for the escaped bytes.
function zanteraStringToBytes(str) {
  var bytes = [];
  for (var i = 0; i < str.length; ++i) {
    var u = str.charCodeAt(i);
    if (u >= 0xDC80 && u <= 0xDCFF) {
      bytes.push(u - 0xDC00);
      continue;
    }
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < str.length) {
      var low = str.charCodeAt(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (u < 0x80) {
      bytes.push(u);
    } else if (u < 0x800) {
      bytes.push(0xC0 | (u >> 6), 0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      bytes.push(0xE0 | (u >> 12), 0x80 | ((u >> 6) & 0x3F), 0x80 | (u & 0x3F));
    } else {
      bytes.push(0xF0 | (u >> 18), 0x80 | ((u >> 12) & 0x3F), 0x80 | ((u >> 6) & 0x3F), 0x80 | (u & 0x3F));
    }
  }
  return bytes;
}

UTF8ArrayToString = function(heap, idx, maxBytesToRead) {
  var end = idx;
  var last = maxBytesToRead === undefined ? Infinity : idx + maxBytesToRead;
  while (end < last && heap[end]) ++end;
  return zanteraBytesToString(heap, idx, end);
};

stringToUTF8Array = function(str, heap, outIdx, maxBytesToWrite) {
  if (!(maxBytesToWrite > 0)) return 0;
  var start = outIdx;
  var bytes = zanteraStringToBytes(str);
  var room = outIdx + maxBytesToWrite - 1;
  for (var i = 0; i < bytes.length && outIdx < room; ++i) heap[outIdx++] = bytes[i];
  heap[outIdx] = 0;
  return outIdx - start;
};

lengthBytesUTF8 = function(str) { return zanteraStringToBytes(str).length; };

(function() {
  var nodeFs = require('fs');
  var escaped = /[\uDC80-\uDCFF]/;
  function pathOf(p) { return typeof p === 'string' && escaped.test(p) ? Buffer.from(zanteraStringToBytes(p)) : p; }
  function nameOf(buffer) { return zanteraBytesToString(buffer, 0, buffer.length); }
  ['openSync', 'statSync', 'lstatSync', 'mkdirSync', 'rmdirSync', 'unlinkSync', 'truncateSync', 'chmodSync',
   'chownSync', 'utimesSync', 'writeFileSync', 'readFileSync', 'accessSync', 'existsSync'].forEach(function(name) {
    var f = nodeFs[name];
    nodeFs[name] = function(p) {
      var args = Array.prototype.slice.call(arguments);
      args[0] = pathOf(p);
      return f.apply(nodeFs, args);
    };
  });
  ['renameSync', 'symlinkSync'].forEach(function(name) {
    var f = nodeFs[name];
    nodeFs[name] = function(from, to) {
      var args = Array.prototype.slice.call(arguments);
      args[0] = pathOf(from);
      args[1] = pathOf(to);
      return f.apply(nodeFs, args);
    };
  });
  var readdir = nodeFs.readdirSync;
  nodeFs.readdirSync = function(p) { return readdir.call(nodeFs, pathOf(p), {encoding: 'buffer'}).map(nameOf); };
  var readlink = nodeFs.readlinkSync;
  nodeFs.readlinkSync = function(p) { return nameOf(readlink.call(nodeFs, pathOf(p), {encoding: 'buffer'})); };

  var flagsForNode = NODEFS.flagsForNode;
  var muslNonBlock = 0x800;
  NODEFS.flagsForNode = function(flags) {
    return flagsForNode(flags) | (flags & muslNonBlock ? nodeFs.constants.O_NONBLOCK : 0);
  };
})();

addOnPreRun(function() {
  ['USER', 'LOGNAME', 'PATH', 'PWD', 'HOME', 'LANG', '_'].forEach(function(key) { ENV[key] = undefined; });
  for (var key in process.env) ENV[key] = process.env[key];
});

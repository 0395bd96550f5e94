// The story's PNG, JPEG and GIF pictures, decoded by the browser for the
// engine (wasm/web_pictures.cpp) once the story's files are in place: each
// is first held by the engine to the native build's checks (the size its
// header claims), and only then decoded; the engine keeps the pixels, or the
// reason it cannot, for when the story shows the picture.

function withString(engine, text, use) {
  const bytes = new TextEncoder().encode(`${text}\0`);
  const at = engine._malloc(bytes.length);
  try {
    engine.HEAPU8.set(bytes, at);
    return use(at);
  } finally {
    engine._free(at);
  }
}

async function decodeOne(engine, folder, name) {
  const bytes = engine.FS.readFile(`${folder}/${name}`);
  const fault = withString(engine, name, (namePtr) => {
    const at = engine._malloc(bytes.length + 1);
    try {
      engine.HEAPU8.set(bytes, at);
      return engine.UTF8ToString(engine._zantera_web_picture_fault(namePtr, at, bytes.length));
    } finally {
      engine._free(at);
    }
  });
  if (fault !== "") return;
  let image;
  try {
    image = await createImageBitmap(new Blob([bytes]), {
      colorSpaceConversion: "none",
      premultiplyAlpha: "none",
      imageOrientation: "none",
    });
  } catch {
    withString(engine, name, (namePtr) =>
      withString(engine, "the browser could not decode it", (why) => engine._zantera_web_picture_refused(namePtr, why)),
    );
    return;
  }
  const canvas = new OffscreenCanvas(image.width, image.height);
  const context = canvas.getContext("2d", { willReadFrequently: true });
  context.drawImage(image, 0, 0);
  image.close();
  const pixels = context.getImageData(0, 0, canvas.width, canvas.height, { colorSpace: "srgb" }).data;
  const at = engine._malloc(pixels.length);
  try {
    engine.HEAPU8.set(pixels, at);
    withString(engine, name, (namePtr) => engine._zantera_web_picture_decoded(namePtr, at, canvas.width, canvas.height));
  } finally {
    engine._free(at);
  }
}

// Every picture of the story folder that the browser decodes; listing: the
// story's files, by their paths in the folder (or entries with a name).
export async function decodeStoryPictures(engine, folder, listing) {
  const names = listing.map((entry) => (typeof entry === "string" ? entry : entry.name));
  const wanted = names.filter((name) => withString(engine, name, (at) => engine._zantera_web_picture_wanted(at)) === 1);
  for (const name of wanted) await decodeOne(engine, folder, name);
}

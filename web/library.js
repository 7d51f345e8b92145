// The canvas's pixels per CSS pixel, as SDL reads them at every resize: the page caps them (web/pre.js),
// so a phone at three or four times draws fewer pixels than it shows and keeps its frame rate.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    if (Module.skarvelPixelRatio) return Module.skarvelPixelRatio();
    return (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
  },
});

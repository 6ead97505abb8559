// The crowded battle's page: the canvas, and the frame figures for whoever asks (the browser test).
'use strict';
var Module = {
  canvas: document.getElementById('canvas'),
  print: (t) => console.log(t),
  printErr: (t) => console.warn(t),
};
window.battleFrames = {
  running: () => typeof Module.ccall === 'function',
  reset: () => Module.ccall('vx_frame_times_reset', null, [], []),
  times: () => JSON.parse(Module.ccall('vx_frame_times', 'string', [], [])),
};

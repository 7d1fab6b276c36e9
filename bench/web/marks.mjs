// Performance marks around what a load of the tab waits on, put into a page
// before its own scripts (page.evaluateOnNewDocument(markCalls, options)):
// "NAME called" and "NAME resolved" around each WebAssembly call named in
// options.wasm, and "putImageData called" at each putImageData; with
// options.putDone "putImageData done" after it, with options.getContext
// "getContext", with options.domContentLoaded "DOMContentLoaded", with
// options.frame "first animation frame" (an early request of a frame);
// options.key presses Down (down and up) at DOMContentLoaded, as
// bench/web/cold_key.mjs does.
// options.only (a file name) leaves every other page unmarked. The browser
// gets the function's source alone: it uses nothing from outside it.
export function markCalls(options) {
  if (options.only && !location.pathname.endsWith(options.only)) return;
  const mark = (name) => performance.mark(name);
  for (const name of options.wasm) {
    const original = WebAssembly[name];
    WebAssembly[name] = function (...args) {
      mark(`${name} called`);
      const promise = original.apply(this, args);
      promise.then(() => mark(`${name} resolved`), () => {});
      return promise;
    };
  }
  if (options.getContext) {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (...args) {
      mark('getContext');
      return getContext.apply(this, args);
    };
  }
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    mark('putImageData called');
    const result = put.apply(this, args);
    if (options.putDone) mark('putImageData done');
    return result;
  };
  if (options.domContentLoaded) {
    document.addEventListener('DOMContentLoaded', () => mark('DOMContentLoaded'));
  }
  if (options.key) {
    document.addEventListener('DOMContentLoaded', () => {
      const init = { key: 'ArrowDown', code: 'ArrowDown', bubbles: true };
      window.dispatchEvent(new KeyboardEvent('keydown', init));
      window.dispatchEvent(new KeyboardEvent('keyup', init));
    });
  }
  if (options.frame) requestAnimationFrame(() => mark('first animation frame'));
}

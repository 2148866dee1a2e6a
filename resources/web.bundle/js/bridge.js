// Sends one page message: {"function", "params"} as JSON text. The reply callback is optional;
// commands that do not answer never call it.
var native = {
  call: function (name, params, onReply) {
    if (!window.zelvoBridge) return;
    zelvoBridge.send(JSON.stringify({ function: name, params: params || [] }),
                     onReply || function () {});
  },
  // A reply that is a JSON text, parsed; null for no reply value or a text that does not parse.
  parse: function (value) {
    if (typeof value !== 'string' || value === '') return null;
    try { return JSON.parse(value); } catch (e) { return null; }
  }
};

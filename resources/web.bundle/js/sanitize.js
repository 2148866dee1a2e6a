// Item HTML comes from the server but is shown inside the page's own document, which holds the
// bridge. It is parsed in a separate, inert document (nothing there runs or loads) and only
// elements and attributes on the lists below are copied over, so no script, event handler or
// script address ever reaches this document.
var itemHtml = (function () {
  var HTML_NS = 'http://www.w3.org/1999/xhtml';

  // Copied with their children.
  var KEEP = {};
  ('p div span br hr b strong i em u s strike sub sup small big center blockquote pre code ' +
   'ul ol li dl dt dd table caption thead tbody tfoot tr td th colgroup col img ' +
   'h1 h2 h3 h4 h5 h6 ruby rt rp').split(' ').forEach(function (name) { KEEP[name] = true; });

  // Dropped with everything inside: their text is code, styling or a form, never item text.
  var DROP = {};
  ('script style iframe frame frameset object embed applet template noscript noembed ' +
   'link meta base title head form input button textarea select option audio video ' +
   'source track canvas dialog').split(' ').forEach(function (name) { DROP[name] = true; });

  // Attributes kept on any kept element; `src` only on images and only for picture addresses.
  // No id or name: they would add globals to the page's window.
  var ATTRIBUTES = {};
  ('style title alt width height align valign colspan rowspan border cellpadding cellspacing')
    .split(' ').forEach(function (name) { ATTRIBUTES[name] = true; });

  // The absolute address of an image source, read against the base; null for anything that is
  // no http(s) address or inline picture.
  function imageAddress(value, base) {
    var text = String(value).trim();
    if (/^data:image\//i.test(text)) return text;
    var url;
    try { url = base ? new URL(text, base) : new URL(text); } catch (e) { return null; }
    return url.protocol === 'http:' || url.protocol === 'https:' ? url.href : null;
  }

  // A fill-in blank: a run of low lines, or an underlined stretch of nothing but spaces.
  var BLANK_RUN = /[_\uFF3F]{2,}/g;
  function isBlankUnderline(node) {
    return node.localName === 'u' && node.textContent !== '' && /^[\s\u3000]*$/.test(node.textContent);
  }
  function blank(text) {
    var span = document.createElement('span');
    span.className = 'item-blank';
    span.textContent = text;
    return span;
  }

  // The text, its blanks each in a span that the page keeps on one line.
  function copyText(data) {
    var pieces = document.createDocumentFragment();
    var at = 0;
    BLANK_RUN.lastIndex = 0;
    for (var match = BLANK_RUN.exec(data); match; match = BLANK_RUN.exec(data)) {
      if (match.index > at) pieces.appendChild(document.createTextNode(data.slice(at, match.index)));
      pieces.appendChild(blank(match[0]));
      at = match.index + match[0].length;
    }
    if (at < data.length) pieces.appendChild(document.createTextNode(data.slice(at)));
    return pieces;
  }

  function copyChildren(from, to, base) {
    for (var child = from.firstChild; child; child = child.nextSibling) {
      var copy = copyNode(child, base);
      if (copy) to.appendChild(copy);
    }
  }

  function copyNode(node, base) {
    if (node.nodeType === Node.TEXT_NODE) return copyText(node.data);
    if (node.nodeType !== Node.ELEMENT_NODE) return null;
    // Markup of other languages (drawings, formulas) can carry its own scripts and links.
    if (node.namespaceURI !== HTML_NS) return null;
    var name = node.localName;
    if (DROP[name]) return null;
    if (!KEEP[name]) {
      // An unknown wrapper (a link, a font tag): its content stays, the wrapper goes.
      var content = document.createDocumentFragment();
      copyChildren(node, content, base);
      return content;
    }
    var element = document.createElement(name);
    for (var i = 0; i < node.attributes.length; i++) {
      var attribute = node.attributes[i];
      var key = attribute.name.toLowerCase();
      if (ATTRIBUTES[key]) {
        element.setAttribute(key, attribute.value);
      } else if (key === 'src' && name === 'img') {
        var address = imageAddress(attribute.value, base);
        if (address) element.setAttribute('src', address);
      }
    }
    if (isBlankUnderline(node)) element.className = 'item-blank';
    copyChildren(node, element, base);
    return element;
  }

  return {
    // The host as a base for relative picture addresses: its address when it is an http(s) one,
    // else null.
    base: function (host) {
      if (typeof host !== 'string') return null;
      try {
        var url = new URL(host);
        return url.protocol === 'http:' || url.protocol === 'https:' ? url.href : null;
      } catch (e) {
        return null;
      }
    },

    // The HTML text as a fragment of this document; relative image sources are read against
    // `base` (an http(s) address) and dropped without one.
    fragment: function (html, base) {
      var fragment = document.createDocumentFragment();
      if (typeof html !== 'string' || html === '') return fragment;
      var parsed = new DOMParser().parseFromString(html, 'text/html');
      copyChildren(parsed.body, fragment, base);
      return fragment;
    }
  };
})();

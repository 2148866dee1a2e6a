// The list page: asks for its settings, then for pages of the list; a tap opens an entry by its
// place in the whole list shown.
var PAGE_SIZE = 20;
var list = { config: null, items: [], loading: false };

var config = {
  // The screen calls this when the user pulls past the bottom.
  loadItem: function () { requestPage(); }
};

// The history and the wrong items go on from the last entry's time; the favourites by offset.
function lastMark() {
  var last = list.items[list.items.length - 1];
  return last && last.timestamp !== undefined && last.timestamp !== null ? String(last.timestamp) : null;
}

function requestPage() {
  if (list.loading) return;
  list.loading = true;
  native.call('getFavorite', [lastMark(), PAGE_SIZE, list.items.length], function (value) {
    list.loading = false;
    var items = native.parse(value);
    if (Array.isArray(items)) items.forEach(addEntry);
  });
}

function addEntry(item) {
  if (!item || typeof item !== 'object') return;
  var position = list.items.length;
  list.items.push(item);
  var entry = document.createElement('li');
  var time = document.createElement('div');
  time.className = 'time';
  time.textContent = typeof item.qTime === 'string' ? item.qTime : '';
  var text = document.createElement('div');
  text.className = 'text';
  var html = typeof item.qTxt === 'string' ? item.qTxt : '';
  text.appendChild(itemHtml.fragment(html, itemHtml.base(list.config && list.config.host)));
  entry.appendChild(time);
  entry.appendChild(text);
  entry.addEventListener('click', function () {
    native.call('openDetail', [item.qid === undefined ? null : item.qid, position]);
  });
  document.getElementById('list').appendChild(entry);
}

window.addEventListener('load', function () {
  native.call('getPageConfig', [], function (value) {
    list.config = native.parse(value) || {};
    requestPage();
  });
});

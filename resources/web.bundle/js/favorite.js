// The list page: asks for its settings, then for pages of the list; a tap opens an entry.
var PAGE_SIZE = 20;
var list = { config: null, items: [], loading: false };

var config = {
  // The screen calls this when the user pulls past the bottom.
  loadItem: function () { requestPage(); }
};

function lastMark() {
  var last = list.items[list.items.length - 1];
  return last && last.time !== undefined ? String(last.time) : null;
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
  var position = list.items.length;
  list.items.push(item);
  var entry = document.createElement('li');
  entry.textContent = item.content || item.qid || '';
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

// The question page: asks for its settings and its item, draws, and tells the screen it is ready.
var page = { config: null, item: null };

var uiCtrl = {
  switchBackgroundColor: function (night) {
    document.body.className = night ? 'night' : 'day';
  }
};

var actionListener = {
  nextClick: function () {
    native.call('getNextQuestionId', [], showItem);
  }
};

function showItem(value) {
  page.item = native.parse(value) || {};
  var title = document.getElementById('question');
  title.textContent = page.item.qid ? String(page.item.qid) : '';
  requestAnimationFrame(function () {
    native.call('onPageLoadComplete', [page.item.qid || null]);
  });
}

window.addEventListener('load', function () {
  native.call('getPageConfig', [], function (value) {
    page.config = native.parse(value) || {};
    native.call('getNextQuestionId', [], showItem);
  });
});

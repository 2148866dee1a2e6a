// The question page: asks the screen for its settings and its item, draws the item and lets
// the student answer it; the answer is recorded and reported through the page commands.
//
// An item is one JSON object:
//   "id"          the qid
//   "content"     the stem, HTML
//   "brother_ids" qids of similar items (the link to them shows when there are any)
//   "imgs"        addresses of the pictures in the content (not read here)
//   "type"        1 choice, 2 fill-in, 3 worked answer, 4 multiple choice
//   "options"     types 1 and 4: the choices in order, each HTML; a choice item has 2 to 4
//   "answer"      type 1: the number of the right choice, 1 to 4;
//                 type 4: the numbers of the right choices, an array such as [1, 3];
//                 types 2 and 3: the reference answer, HTML
//   "analysis"    optional: the worked explanation, HTML
// Choice numbers count from 1 (A). A multiple-choice answer is recorded as the sum of
// 2^(number - 1) over the chosen choices, so A and C give 5.
// An item of another type, or whose choices or answer do not fit its type, is shown without
// anything to answer.

var DETAIL_RETRY_MS = 500;
// About 10 s: then the item is taken as not coming.
var DETAIL_TRIES = 20;
// A practice list asked for the first time is still being filled: the waits before each new
// ask, about 3 s in all.
var NEXT_RETRY_MS = [250, 500, 750, 1500];
var LETTERS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ';
var SELF_ASSESSMENT = [[2, '做错了'], [3, '部分正确'], [4, '做对了']];

var page = {
  config: null,   // the screen's getPageConfig reply
  next: null,     // the getNextQuestionId reply: {"qid", "eid"} and, on a single item, "isLast"
  qid: null,      // the id of the item drawn
  item: null,     // the item drawn, or null
  serial: 0,      // counts the items asked for, so a late reply to an older ask is dropped
  shownAt: 0,     // when the item was drawn, for the elapsed time
  answered: false
};

var actionListener = {
  // The screen's "next" control: a page showing its last item stays on it.
  nextClick: function () {
    if (page.next && page.next.isLast === true) return;
    askForNextItem();
  }
};

function subjectKey() {
  var kemu = page.config && page.config.kemu;
  return kemu === undefined ? null : kemu;
}

function qidOf(reply) {
  var qid = reply && reply.qid;
  return qid === undefined || qid === null || qid === '' ? null : qid;
}

function elapsedSeconds() {
  return Math.max(0, Math.round((Date.now() - page.shownAt) / 1000));
}

function element(tag, className, text) {
  var made = document.createElement(tag);
  if (className) made.className = className;
  if (text !== undefined) made.textContent = text;
  return made;
}

function itemElement(tag, className, html) {
  var made = element(tag, className);
  made.appendChild(itemHtml.fragment(html, itemHtml.base(page.config && page.config.host)));
  return made;
}

function container() {
  var root = document.getElementById('question');
  root.textContent = '';
  return root;
}

function showState(className, text) {
  container().appendChild(element('div', className, text));
}

// Asking for the item

function askForNextItem() {
  var serial = ++page.serial;
  page.item = null;
  showState('q-loading', '加载中…');
  askForQid(serial, 0);
}

function isPractice() {
  return page.config !== null && Number(page.config.type) === 1;
}

// The daily question's first ask may get no reply: the screen fetches today's item and
// loads this page again, so the page just waits.
function askForQid(serial, retries) {
  native.call('getNextQuestionId', [], function (value) {
    if (serial !== page.serial) return;
    page.next = native.parse(value) || {};
    var qid = qidOf(page.next);
    if (qid !== null) {
      askForDetail(qid, serial, 1);
    } else if (isPractice() && retries < NEXT_RETRY_MS.length) {
      setTimeout(function () {
        if (serial === page.serial) askForQid(serial, retries + 1);
      }, NEXT_RETRY_MS[retries]);
    } else {
      showEmpty();
    }
  });
}

// The empty state's picture: a blank sheet on a round panel, drawn in the theme's colours.
var SVG_NS = 'http://www.w3.org/2000/svg';

function drawing(tag, attributes) {
  var made = document.createElementNS(SVG_NS, tag);
  Object.keys(attributes).forEach(function (name) { made.setAttribute(name, attributes[name]); });
  return made;
}

function emptyPicture() {
  var picture = drawing('svg', {'class': 'q-empty-picture', viewBox: '0 0 120 120', width: '120', height: '120'});
  picture.setAttribute('aria-hidden', 'true');
  picture.appendChild(drawing('circle', {'class': 'q-picture-panel', cx: '60', cy: '60', r: '60'}));
  picture.appendChild(drawing('path', {'class': 'q-picture-sheet',
                                       d: 'M38 26 h32 l14 14 v54 a4 4 0 0 1 -4 4 h-42 a4 4 0 0 1 -4 -4 v-64 a4 4 0 0 1 4 -4 z'}));
  picture.appendChild(drawing('path', {'class': 'q-picture-fold', d: 'M70 26 v14 h14'}));
  [54, 64, 74].forEach(function (y, i) {
    picture.appendChild(drawing('rect', {'class': 'q-picture-line', x: '44', y: String(y), width: String(i === 2 ? 20 : 32),
                                         height: '4', rx: '2'}));
  });
  return picture;
}

function showEmpty() {
  var empty = element('div', 'q-empty');
  empty.appendChild(emptyPicture());
  empty.appendChild(element('div', 'q-empty-text', '暂无题目'));
  container().appendChild(empty);
  reportDrawn(null);
}

// The screen fills the item cache ahead of time; until the item is there, ask again.
function askForDetail(qid, serial, tries) {
  native.call('getQuestionDetail', [qid], function (value) {
    if (serial !== page.serial) return;
    var item = native.parse(value);
    if (item && typeof item === 'object' && !Array.isArray(item)) {
      drawItem(qid, item);
    } else if (tries < DETAIL_TRIES) {
      setTimeout(function () {
        if (serial === page.serial) askForDetail(qid, serial, tries + 1);
      }, DETAIL_RETRY_MS);
    } else {
      showEmpty();
    }
  });
}

function reportDrawn(qid) {
  requestAnimationFrame(function () {
    native.call('onPageLoadComplete', [qid]);
  });
}

// Drawing

function choiceCount(item) {
  return Array.isArray(item.options) ? item.options.length : 0;
}

function answerable(item) {
  var count = choiceCount(item);
  switch (item.type) {
    case 1:
      return count >= 2 && count <= 4 && Number.isInteger(item.answer) &&
             item.answer >= 1 && item.answer <= count;
    case 4:
      return count >= 2 && count <= LETTERS.length && Array.isArray(item.answer) &&
             item.answer.length > 0 && item.answer.every(function (n) {
               return Number.isInteger(n) && n >= 1 && n <= count;
             });
    case 2:
    case 3:
      return true;
    default:
      return false;
  }
}

function drawItem(qid, item) {
  page.item = item;
  page.qid = qid;
  page.answered = false;
  var root = container();
  root.appendChild(itemElement('div', 'q-content', item.content));
  var open = answerable(item);
  if (choiceCount(item) > 0) root.appendChild(drawOptions(item, open));
  if (open && item.type === 4) root.appendChild(drawSubmit());
  if (open && (item.type === 2 || item.type === 3)) root.appendChild(drawReveal());
  root.appendChild(element('div', 'q-result'));
  root.appendChild(element('div', 'q-solution'));
  root.appendChild(element('div', 'q-talk'));
  page.shownAt = Date.now();
  reportDrawn(qid);
}

function drawOptions(item, open) {
  var list = element('ol', 'q-options');
  item.options.forEach(function (html, index) {
    var number = index + 1;
    var option = element('li', 'q-option');
    option.dataset.number = String(number);
    option.appendChild(element('span', 'q-letter', LETTERS.charAt(index)));
    option.appendChild(itemElement('span', 'q-text', html));
    if (open) {
      option.addEventListener('click', function () {
        if (item.type === 1) answerChoice(number);
        else toggleMultiple(option);
      });
    }
    list.appendChild(option);
  });
  return list;
}

function drawSubmit() {
  var button = element('button', 'q-submit', '提交');
  button.disabled = true;
  button.addEventListener('click', answerMultiple);
  return button;
}

function drawReveal() {
  var button = element('button', 'q-reveal', '查看答案');
  button.addEventListener('click', revealAnswer);
  return button;
}

function options() {
  return Array.prototype.slice.call(document.querySelectorAll('.q-option'));
}

function markOptions(isRight, isChosen) {
  options().forEach(function (option) {
    var number = Number(option.dataset.number);
    if (isChosen(number)) option.classList.add('q-chosen');
    option.classList.add(isRight(number) ? 'q-right' : 'q-other');
  });
}

function showResult(correct) {
  var result = document.querySelector('.q-result');
  result.textContent = correct ? '回答正确' : '回答错误';
  result.className = 'q-result ' + (correct ? 'q-correct' : 'q-wrong');
}

// The reference answer (fill-in and worked items) and the explanation.
function showSolution() {
  var solution = document.querySelector('.q-solution');
  var item = page.item;
  if (item.type === 2 || item.type === 3) {
    solution.appendChild(element('div', 'q-heading', '参考答案'));
    solution.appendChild(itemElement('div', 'q-reference', item.answer));
  }
  if (item.analysis) {
    solution.appendChild(element('div', 'q-heading', '解析'));
    solution.appendChild(itemElement('div', 'q-analysis', item.analysis));
  }
}

// Answering

function recordAnswer(answer, correct) {
  native.call('saveItemHistory', [page.qid, page.item.type, answer, correct, elapsedSeconds(),
                                  page.next.eid === undefined ? '' : page.next.eid,
                                  subjectKey()]);
}

function answerChoice(number) {
  if (page.answered) return;
  page.answered = true;
  var correct = number === page.item.answer;
  recordAnswer(number, correct);
  markOptions(function (n) { return n === page.item.answer; },
              function (n) { return n === number; });
  showResult(correct);
  showSolution();
  finishItem('choice');
}

function toggleMultiple(option) {
  if (page.answered) return;
  option.classList.toggle('q-chosen');
  document.querySelector('.q-submit').disabled = !document.querySelector('.q-option.q-chosen');
}

function answerMultiple() {
  if (page.answered) return;
  var chosen = options().filter(function (option) {
    return option.classList.contains('q-chosen');
  }).map(function (option) { return Number(option.dataset.number); });
  if (chosen.length === 0) return;
  page.answered = true;
  var mask = function (numbers) {
    return numbers.reduce(function (sum, n) { return sum | (1 << (n - 1)); }, 0);
  };
  var answer = mask(chosen);
  var correct = answer === mask(page.item.answer);
  // Recorded as a number: the command reads this one as an integer.
  recordAnswer(answer, correct ? 1 : 0);
  markOptions(function (n) { return page.item.answer.indexOf(n) >= 0; },
              function (n) { return chosen.indexOf(n) >= 0; });
  document.querySelector('.q-submit').disabled = true;
  showResult(correct);
  showSolution();
  finishItem('multiple');
}

// Fill-in and worked items: shown the reference answer, the student assesses their own work.
function revealAnswer() {
  if (page.answered) return;
  page.answered = true;
  recordAnswer(1, false);
  document.querySelector('.q-reveal').disabled = true;
  showSolution();
  var row = element('div', 'q-assess');
  SELF_ASSESSMENT.forEach(function (entry) {
    var button = element('button', 'q-assess-' + entry[0], entry[1]);
    button.addEventListener('click', function () { assess(entry[0]); });
    row.appendChild(button);
  });
  document.querySelector('.q-solution').appendChild(row);
}

function assess(code) {
  var row = document.querySelector('.q-assess');
  if (!row || row.dataset.done) return;
  row.dataset.done = '1';
  row.querySelectorAll('button').forEach(function (button) { button.disabled = true; });
  row.querySelector('.q-assess-' + code).classList.add('q-chosen');
  native.call('updateItemResponse', [page.qid, code]);
  native.call('reportItemResponse', [page.qid, subjectKey()]);
  finishItem(page.item.type === 2 ? 'fillin' : 'answer');
}

// After every finished item: the plan count, the event, a short talk and the similar items.
function finishItem(kind) {
  var serial = page.serial;
  native.call('finishQuestion', []);
  native.call('onEvent', ['exercise', 'answer', kind]);
  native.call('getTalk', [], function (value) {
    if (serial === page.serial && typeof value === 'string' && value !== '') {
      document.querySelector('.q-talk').textContent = value;
    }
  });
  var brothers = page.item.brother_ids;
  if (Array.isArray(brothers) && brothers.length > 0) {
    var link = element('a', 'q-similar', '相似题');
    link.href = '#';
    link.addEventListener('click', function (event) {
      event.preventDefault();
      native.call('showSimilarQuestions', []);
    });
    document.getElementById('question').appendChild(link);
  }
}

// The theme (js/theme.js) is asked for first, then the settings.
window.addEventListener('load', function () {
  native.call('getPageConfig', [], function (value) {
    page.config = native.parse(value) || {};
    askForNextItem();
  });
});

// The page takes the app's day or night colours: it asks once it has loaded, and the screen
// tells it again when the theme changes.
var uiCtrl = {
  switchBackgroundColor: function (night) {
    var on = night === true || night === 1 || night === '1' || night === 'true';
    document.body.className = on ? 'night' : 'day';
  }
};

window.addEventListener('load', function () {
  native.call('isNightMode', [], function (value) {
    if (value === '1' || value === '0') uiCtrl.switchBackgroundColor(value === '1');
  });
});

/*
 * Animates the change between the welcome page and the login or registration page, in both
 * directions. animateTransition tells the pages apart by presenting_, stacks their views in the
 * container and picks one of four methods; another pair of pages is shown without animation. Each
 * method sets the starting look first, then animates to the end look and leaves the last steps to
 * a completion from presented or dismissed. The welcome page carries the state between the
 * directions: a presentation leaves its button container translated, and the dismissal reads that
 * translation to run the move backwards.
 */
#include "src/account/screens/login_transition_animator.h"

#include <cmath>
#include <initializer_list>

#include "platform/ui/application.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"
#include "src/account/screens/welcome_controller.h"
#include "src/account/screens/zv_login_controller.h"
#include "src/account/screens/zv_register_controller.h"

namespace zelvo {

using platform::CGAffineTransform;
using platform::UITransitionContextKey;
using platform::UIView;

namespace {

// Where the welcome buttons land on each page, as the distance from the top of the window.
constexpr double kLoginButtonsTop = 279;
constexpr double kRegisterButtonTop = 283;

using Views = std::initializer_list<std::shared_ptr<UIView>>;

// Null views are skipped, so callers can list a page's views without checking that they exist.
void setAlpha(Views views, double alpha) {
  for (const auto& view : views) {
    if (view) view->setAlpha(alpha);
  }
}

void setTransform(Views views, const CGAffineTransform& transform) {
  for (const auto& view : views) {
    if (view) view->setTransform(transform);
  }
}

// Squeezes the view flat: moved down by half its height, then scaled to no height.
void fold(const std::shared_ptr<UIView>& view) {
  if (!view) return;
  auto moved = CGAffineTransform::makeTranslation(0, view->frame().height() / 2);
  view->setTransform(moved.concat(CGAffineTransform::makeScale(1, 0)));
}

// Scaled to no height, then moved down by half the height that leaves.
void squash(const std::shared_ptr<UIView>& view) {
  if (!view) return;
  auto flat = CGAffineTransform::makeScale(1, 0);
  view->setTransform(flat.concat(CGAffineTransform::makeTranslation(0, flat.apply(view->bounds()).height() / 2)));
}

void fillKeyWindow(UIView& view) {
  if (auto key = platform::UIApplication::sharedApplication().keyWindow()) view.setFrame(key->bounds());
}

// After a dismissal the container leaves the window with what it holds; the welcome page's view
// goes back to the window first.
void returnToKeyWindow(const std::shared_ptr<UIView>& view) {
  if (auto key = platform::UIApplication::sharedApplication().keyWindow(); key && view) key->addSubview(view);
}

// The page that came in turns opaque; the transition ends.
template <class Page>
auto presented(const std::shared_ptr<platform::UIViewControllerContextTransitioning>& context, Page& page) {
  // The completion runs after the presenting method has returned, so it holds the context and
  // views by value. The background image stays at alpha 0 during the animation, letting the
  // welcome page show through, and appears only here.
  return [context, background = page.bgImageView(), view = page.view()](bool) {
    if (background) background->setAlpha(1);
    view->setBackgroundColor(platform::UIColor::whiteColor());
    context->completeTransition(true);
  };
}

auto dismissed(const std::shared_ptr<platform::UIViewControllerContextTransitioning>& context, WelcomeController& welcome) {
  return [context, view = welcome.view()](bool) {
    returnToKeyWindow(view);
    context->completeTransition(true);
  };
}

// The distance a presentation moved the welcome buttons up, read back from their container.
double movedDistance(WelcomeController& welcome) {
  auto container = welcome.buttonContainer();
  // The sign is the transform's own: a container moved up by 121 gives -121, and the callers
  // negate it. Without a container the result is 0 and the page's buttons do not slide.
  return container ? std::trunc(container->transform().ty) : 0;
}

}  // namespace

void LoginTransitionAnimator::animateTransition(
    const std::shared_ptr<platform::UIViewControllerContextTransitioning>& context) {
  auto from = context->viewControllerForKey(UITransitionContextKey::From);
  auto to = context->viewControllerForKey(UITransitionContextKey::To);
  auto container = context->containerView();
  // The welcome page is the one being left when presenting and the one returned to when
  // dismissing. If the cast fails, welcome is null and the unanimated path below runs.
  auto welcome = std::dynamic_pointer_cast<WelcomeController>(presenting_ ? from : to);
  auto page = presenting_ ? to : from;
  if (container && welcome && page) {
    // The page always lies on top: it comes in, or it leaves.
    if (auto login = std::dynamic_pointer_cast<ZVLoginController>(page)) {
      container->addSubview(welcome->view());
      container->addSubview(login->view());
      presenting_ ? presentLogin(context, *welcome, *login) : dismissLogin(context, *welcome, *login);
      return;
    }
    if (auto registration = std::dynamic_pointer_cast<ZVRegisterController>(page)) {
      container->addSubview(welcome->view());
      container->addSubview(registration->view());
      presenting_ ? presentRegister(context, *welcome, *registration) : dismissRegister(context, *welcome, *registration);
      return;
    }
  }
  // Not a change this animator knows: the page that comes shows at once.
  if (auto coming = context->viewForKey(UITransitionContextKey::To)) {
    // A presented view belongs in the container. On a dismissal the view goes to the key window
    // only when it is in no window, so one that never left stays where it is.
    if (presenting_ && container) {
      container->addSubview(coming);
    } else if (!coming->window()) {
      returnToKeyWindow(coming);
    }
  }
  // Needed even with nothing animated, as UIKit holds the transition open until this call.
  context->completeTransition(true);
}

void LoginTransitionAnimator::presentLogin(const Context& context, WelcomeController& welcome,
                                           ZVLoginController& login) {
  auto view = login.view();
  fillKeyWindow(*view);
  setAlpha({login.bgImageView(), login.loginButton(), login.registerButton(), login.navigationContainer(),
            login.forgetPwdButton(), login.segmentControl()},
           0);
  view->setBackgroundColor(platform::UIColor::clearColor());
  auto buttons = welcome.buttonContainer();
  // With the container's top at 400, d = 400 - 279 = 121: the page's buttons start 121 below their
  // places and rise to them while the welcome container rises from 400 to 279. Without a container
  // d is 0 and nothing slides.
  const double d = buttons ? std::trunc(buttons->frame().minY() - kLoginButtonsTop) : 0;
  setTransform({login.loginButton(), login.registerButton()}, CGAffineTransform::makeTranslation(0, d));
  fold(login.inputContentBackground());
  // The block borrows the locals by reference, which works because UIKit runs it before the call
  // returns; only the completion comes later.
  UIView::animateWithDuration(
      kDuration,
      [&] {
        setTransform({buttons}, CGAffineTransform::makeTranslation(0, -d));
        squash(welcome.logoImageView());
        setTransform({login.loginButton(), login.registerButton(), login.inputContentBackground()},
                     CGAffineTransform::identity());
        setAlpha({login.loginButton(), login.registerButton(), login.navigationContainer(), login.forgetPwdButton(),
                  login.segmentControl()},
                 1);
      },
      presented(context, login));
}

void LoginTransitionAnimator::presentRegister(const Context& context, WelcomeController& welcome,
                                              ZVRegisterController& page) {
  auto view = page.view();
  fillKeyWindow(*view);
  setAlpha({page.bgImageView(), page.registerButton(), page.navigationContainer(), page.sendVoiceCodeButton()}, 0);
  view->setBackgroundColor(platform::UIColor::clearColor());
  auto buttons = welcome.buttonContainer();
  const double d = buttons ? std::trunc(buttons->frame().minY() - kRegisterButtonTop) : 0;
  setTransform({page.registerButton()}, CGAffineTransform::makeTranslation(0, d));
  fold(page.inputContentBackground());
  UIView::animateWithDuration(
      kDuration,
      [&] {
        setTransform({buttons}, CGAffineTransform::makeTranslation(0, -d));
        // Unlike in presentLogin, the welcome container also fades out and stays at alpha 0 while
        // this page is up; dismissRegister relies on that for its fade-in.
        setAlpha({buttons}, 0);
        squash(welcome.logoImageView());
        setTransform({page.registerButton(), page.inputContentBackground()}, CGAffineTransform::identity());
        setAlpha({page.registerButton(), page.navigationContainer(), page.sendVoiceCodeButton()}, 1);
      },
      presented(context, page));
}

void LoginTransitionAnimator::dismissLogin(const Context& context, WelcomeController& welcome,
                                           ZVLoginController& login) {
  if (auto background = login.bgImageView()) background->setAlpha(0);
  login.view()->setBackgroundColor(platform::UIColor::clearColor());
  // Has to be read before the block below sets the container's transform to identity, after which
  // it would be 0.
  const double d = movedDistance(welcome);
  fold(welcome.logoImageView());
  // presentLogin leaves the container opaque, so it is hidden here for the fade-in to start from
  // zero.
  setAlpha({welcome.buttonContainer()}, 0);
  UIView::animateWithDuration(
      kDuration,
      [&] {
        setTransform({welcome.buttonContainer(), welcome.logoImageView()}, CGAffineTransform::identity());
        setAlpha({welcome.buttonContainer(), welcome.logoImageView()}, 1);
        // With d = -121 the shift is +121, so the page's buttons go down by as much as the welcome
        // container does on its way back to identity.
        setTransform({login.loginButton(), login.registerButton()}, CGAffineTransform::makeTranslation(0, -d));
        fold(login.inputContentBackground());
        setAlpha({login.inputContentBackground(), login.navigationContainer(), login.segmentControl(),
                  login.forgetPwdButton(), login.loginButton(), login.registerButton()},
                 0);
      },
      dismissed(context, welcome));
}

// As the login page's, but the welcome buttons are already clear since the registration page came.
void LoginTransitionAnimator::dismissRegister(const Context& context, WelcomeController& welcome,
                                              ZVRegisterController& page) {
  if (auto background = page.bgImageView()) background->setAlpha(0);
  page.view()->setBackgroundColor(platform::UIColor::clearColor());
  const double d = movedDistance(welcome);
  fold(welcome.logoImageView());
  UIView::animateWithDuration(
      kDuration,
      [&] {
        // Back at identity, the container's frame is again its laid-out one, which the next
        // presentation measures to get its own d.
        setTransform({welcome.buttonContainer(), welcome.logoImageView()}, CGAffineTransform::identity());
        setAlpha({welcome.buttonContainer(), welcome.logoImageView()}, 1);
        setTransform({page.registerButton()}, CGAffineTransform::makeTranslation(0, -d));
        fold(page.inputContentBackground());
        setAlpha({page.inputContentBackground(), page.navigationContainer(), page.sendVoiceCodeButton(),
                  page.registerButton()},
                 0);
      },
      dismissed(context, welcome));
}

}  // namespace zelvo

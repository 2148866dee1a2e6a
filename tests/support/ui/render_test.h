#pragma once

#include "platform/graphics/cairo_context.h"
#include "platform/graphics/recording_context.h"
#include "platform/graphics/text_measurer.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::testkit {

// WindowTest with real pixels: cairo image contexts and Pango text, put back afterwards so
// other tests keep the stand-ins.
class RenderTest : public WindowTest {
 protected:
  RenderTest() { platform::installGraphicsBackend(); }
  ~RenderTest() override {
    platform::setImageContextFactory(nullptr);
    platform::setTextMeasurer(nullptr);
  }
};

}  // namespace zelvo::testkit

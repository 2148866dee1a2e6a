#pragma once

namespace zelvo {

// Pages in the browser follow the app's theme: they see the dark colour scheme (CSS
// prefers-color-scheme) while the theme is night, from now on and at every change of it. The
// bundle's own pages ask the bridge instead; pages from elsewhere have only this.
void letPagesFollowTheTheme();

}  // namespace zelvo

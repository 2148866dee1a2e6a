#!/usr/bin/env bash
# Plants one include at a time in an empty tree and runs scripts/check_includes on it: an include
# the rules forbid fails with its file and line, an allowed one passes.
set -uo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
# file | include line | expected
while IFS='|' read -r file include expected; do
  [ -z "$file" ] && continue
  rm -rf "$work/tree" && mkdir -p "$work/tree/$(dirname "$file")"
  printf '#pragma once\n\n%s\n' "$include" > "$work/tree/$file"
  output="$(bash "$check" "$work/tree" 2>&1)"
  status=$?
  if [ "$expected" = ok ] && [ $status -ne 0 ]; then
    echo "FAIL: $file with $include should pass, got $status: $output"
    failures=$((failures + 1))
  elif [ "$expected" = bad ] && { [ $status -ne 1 ] || [[ "$output" != "$file:"[0-9]*:* ]]; }; then
    echo "FAIL: $file with $include should fail naming the file and line, got $status: $output"
    failures=$((failures + 1))
  elif [ "$expected" = bad ] && [[ "$include" == *'"'* ]] && [[ "$output" != *"$include"* ]]; then
    echo "FAIL: $file with $include should print the offending line, got: $output"
    failures=$((failures + 1))
  fi
done <<'CASES'
platform/graphics/a.cpp|#include "platform/foundation/geometry.h"|ok
platform/foundation/a.h|#include "platform/ui/view.h"|bad
platform/foundation/a.h|#  include "platform/graphics/color.h"|bad
platform/web/a.cpp|#include "src/core/net/zv_url.h"|bad
src/core/model/a.cpp|#include "platform/ui/view.h"|bad
src/core/db/a.cpp|#include "src/core/net/network_request.h"|bad
src/core/net/a.cpp|#include "src/curriculum/stage.h"|bad
src/core/ui/a.cpp|#include "src/core/net/async_api.h"|ok
src/curriculum/a.cpp|#include "src/practice/item_store.h"|bad
src/curriculum/a.cpp|#include "src/core_old/tool.h"|bad
src/frame/base/a.cpp|#include "src/controls/toaster.h"|ok
src/frame/theme/a.cpp|#include "src/controls/toaster.h"|bad
src/controls/a.cpp|#include "src/frame/theme/theme.h"|ok
src/controls/a.cpp|#include "src/frame/zelvo_app_delegate.h"|bad
src/frame/a.cpp|#include "theme.h"|bad
src/exams/a.cpp|#include <vector>|bad
tests/core/model/a_test.cpp|#include "tests/platform/graphics/pixels.h"|ok
tests/support/a.cpp|#include "src/core/db/zelvo_db.h"|bad
src/practice/screens/a.cpp|#include "src/core/net/server_reply.h"|ok
src/practice/screens/a.cpp|#include "src/core/net/async_api.h"|bad
src/community/screens/a.cpp|#include "src/core/net/network_request.h"|bad
src/account/a.cpp|#include "src/core/net/network_request.h"|bad
src/account/phone_requests.cpp|#include "src/core/net/network_request.h"|ok
src/account/phone_requests.cpp|#include "src/core/net/async_api.h"|bad
src/account/school_search.cpp|#include "src/core/net/async_api.h"|ok
src/practice/a.cpp|#include "platform/ui/view.h"|bad
src/curriculum/a.cpp|#include "src/core/ui/image_async.h"|bad
src/community/a.cpp|#include "src/curriculum/screens/chapter_launch.h"|bad
src/qa/a.cpp|#include "src/qa/screens/qa_list_cells.h"|bad
src/qa/screens/a.cpp|#include "platform/ui/view.h"|ok
src/account/a.cpp|#include "src/frame/session_check.h"|ok
src/account/a.cpp|#include "src/frame/zelvo_app_delegate.h"|bad
src/account/a.cpp|#include "platform/web_view/web_view.h"|bad
src/account/screens/a.cpp|#include "src/frame/zelvo_app_delegate.h"|ok
CASES

[ $failures -eq 0 ] && echo "all cases behave" || exit 1

#!/usr/bin/env bash
# Plants one piece of code at a time in an empty tree and runs scripts/check_json_reads on it: a
# read that throws on a value of another type fails naming its file and line, a safe one passes.
set -uo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
# file | code (\n between lines) | expected
while IFS='|' read -r file code expected; do
  [ -z "$file" ] && continue
  rm -rf "$work/tree" && mkdir -p "$work/tree/$(dirname "$file")"
  printf '#include <nlohmann/json.hpp>\nusing nlohmann::json;\n%b\n' "$code" > "$work/tree/$file"
  output="$(bash "$check" "$work/tree" 2>&1)"
  status=$?
  if [ "$expected" = ok ] && [ $status -ne 0 ]; then
    echo "FAIL: $code should pass, got $status: $output"
    failures=$((failures + 1))
  elif [ "$expected" = bad ] && { [ $status -ne 1 ] || [[ "$output" != "$file:"[0-9]*": "* ]]; }; then
    echo "FAIL: $code should fail naming the file and line, got $status: $output"
    failures=$((failures + 1))
  fi
done <<'CASES'
src/practice/a.cpp|void f(const json& message) {\n  const std::string name = message.value("function", "");\n}|bad
src/practice/a.cpp|int f(const json& reply) { return reply.at("status"); }|bad
src/practice/a.cpp|int f(const json& reply) { return platform::intValue(reply["status"]); }|bad
src/practice/a.cpp|int f(const nlohmann::json* list, int i) { return platform::intValue((*list)[i]); }|bad
src/practice/a.cpp|json f(const json& rows, std::size_t i) { return rows[i]; }|bad
src/practice/a.h|struct A {\n  json params_;\n};|ok
src/practice/a.cpp|json A::f(std::size_t i) const { return params_[i]; }\nstruct A { json params_; };|bad
src/practice/a.cpp|std::string f(const json& v) { return v.get<std::string>(); }|bad
src/practice/a.cpp|std::string f(const json& v) { return v.get_ref<const std::string&>(); }|bad
src/practice/a.cpp|auto f() { return table()->at("kemu"); }|bad
src/practice/a.cpp|auto f() { return records()[0]["qid"]; }|bad
src/practice/a.cpp|std::string f(const json& v) { return v.is_string() ? v.get<std::string>() : ""; }|ok
src/practice/a.cpp|json f() {\n  json body;\n  body["status"] = 200;\n  body["list"].push_back(1);\n  return body;\n}|ok
src/practice/a.cpp|int f(const json& reply) { return platform::intValue(platform::fieldOf(reply, "status")); }|ok
src/practice/a.cpp|int f(std::optional<int> count) { return count.value(); }|ok
src/practice/a.cpp|double f(const Layer& shown) { return layerDouble(shown.value(kStartAngle)); }|ok
src/practice/a.cpp|int f(const std::vector<int>& list) { return list[0] + list.at(1); }|ok
src/practice/a.cpp|// reply["status"] and message.value("function", "") in a comment\n/* reply.at("status") */|ok
src/practice/a.cpp|const char* f() { return "reply[\\"status\\"] and v.get<int>()"; }|ok
src/practice/a.cpp|bool f(const json& a, const json& b) { return a == b; }|ok
CASES

[ $failures -eq 0 ] && echo "all cases behave" || exit 1

# Sourced by the program's run tests.
# check_run <status> <expected> <output file>: the test fails unless ruvex ended
# with status 0 and printed exactly the expected lines.
check_run() {
  local status=$1 expected=$2 output=$3
  if [ "$status" -ne 0 ]; then
    echo "ruvex ended with status $status" >&2
    cat "$output" >&2
    exit 1
  fi
  local actual
  actual=$(cat "$output")
  if [ "$actual" != "$expected" ]; then
    echo "standard output differs from what was expected:" >&2
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") >&2 || true
    exit 1
  fi
}

#!/usr/bin/env bash
# Records the byte-identity test's expected outputs again from today's build, for a change that
# alters results on purpose. Review the diff of tests/fixtures/byte_identity/expected and commit
# it with the change that caused it.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
make build BUILD="$build"
EARTHWORK_RECORD_EXPECTED=1 "$build/tests/integration_tests" --gtest_filter='ByteIdentity.*'
git status --short tests/fixtures/byte_identity/expected

# ctest says only "***Skipped" (or nothing, for a Qt Test program that skipped
# some of its cases): the reasons are in the tests' output, which ctest keeps
# in its JUnit report. Sourced by test.sh, which has ctest write the report.

# Prints each skipped test with the reason it gave: GoogleTest's GTEST_SKIP
# message, Qt Test's QSKIP lines and the shell checks' "SKIP:" line.
kelvad_print_skip_reasons() {
  local report=$1
  [ -f "$report" ] || return 0
  awk '
    function unescape(text) {
      gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&quot;/, "\"", text)
      gsub(/&apos;/, "\047", text); gsub(/&amp;/, "\\&", text)
      return text
    }
    function flush() {
      if (name == "") return
      if (skipped && reasons == "") reasons = "    (the test gave no reason)\n"
      if (reasons != "") {
        if (!printed++) print "\nSkipped, and why:"
        printf "  %s%s\n%s", name, skipped ? "" : " (passed; some cases skipped)", reasons
      }
      name = ""
    }
    /<testcase / {
      flush()
      name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name); name = unescape(name)
      skipped = 0; reasons = ""; in_gtest_skip = 0
      next
    }
    name == "" { next }
    /<skipped / { skipped = 1 }
    {
      line = $0; sub(/.*<system-out>/, "", line); sub(/<\/system-out>.*/, "", line); line = unescape(line)
      if (in_gtest_skip) {
        if (line ~ /^\[  SKIPPED \]/) in_gtest_skip = 0
        else if (line != "") reasons = reasons "    " line "\n"
        next
      }
      if (line ~ /: Skipped$/) { in_gtest_skip = 1; next }
      if (line ~ /^SKIP   : / || line ~ /^SKIP: /) reasons = reasons "    " line "\n"
    }
    /<\/testcase>/ { flush() }
    END { flush() }
  ' "$report"
}

# The status line's first panel follows the menu highlight as a person moves it with the
# keyboard, read from outside the program over the accessibility bus.
source "$(dirname "$0")/lib.sh"
start_xvfb
start_a11y
install_app
start_app
wait_a11y

exit_hint="アプリケーションを終了する"
copy_hint="選択範囲をクリップボードにコピー"
max_hint="最大のフォントにする"
font_hint="フォントの選択"
help_hint="取扱説明書を表示する"

# Each step: keys, then what the first panel must read.
steps=(
  "alt+f|"                  # File opens on the search item, which has no hint
  "Down|$exit_hint"
  "Down|"                   # round to the top again
  "Up|$exit_hint"
  "Right|$copy_hint"        # the next menu, on copy, greyed with nothing selected
  "Right|$max_hint"
  "Left|$copy_hint"
  "Escape|"                 # the menu closes; the title stays lit
  "Right|"                  # a title has no hint
  "Down|$max_hint"          # Down opens the title's menu
  "Escape Escape|"
  "alt|"                    # the bar alone, then a title's access letter
  "h|$help_hint"
  "Escape Escape|"
  "shift+F10|"              # the context menu opens with nothing lit
  "Down|$max_hint"
  "Down|$font_hint"
  "Down|$copy_hint"         # past the separator
  "Escape|"
  "Menu|"
  "Up|文字列をクリアする"
  "Escape|"
)
for step in "${steps[@]}"; do
  IFS='|' read -r key_list hint <<<"$step"
  # shellcheck disable=SC2086 # a step may press several keys
  keys $key_list
  expect_hint "$hint" "after $key_list"
done
pass "the hint follows the keyboard in the menus of the bar and in the context menu"

close_app
[[ "$APP_EXIT" == 0 ]] || fail "exit code $APP_EXIT"

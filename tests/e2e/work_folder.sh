# shellcheck shell=bash
# Sourced by the end-to-end tests (bash): the test's work folder ($work),
# kept when a check fails, and `fail`.

work=""
keep_work=0

# Removes the work folder, or says where it is kept.
work_folder_end() {
    [ -n "$work" ] || return 0
    if [ "$keep_work" = 1 ]; then
        echo "files kept in $work"
    else
        rm -rf "$work"
    fi
}

fail() {
    echo "FAIL: $*"
    keep_work=1
    exit 1
}

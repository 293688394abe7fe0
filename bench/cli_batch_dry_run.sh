#!/usr/bin/env bash
# The command line's dry run with a comment library: `quillora-cli batch --comments library
# --rating score --dry-run` against a stand-in that answers at once, so what is timed is the
# generator and the plan. Each run starts from a fresh profile whose journal holds JOURNAL posted
# comments (written straight into the journal file the program created), and prints the wall and
# processor time (user + system); the script fails when the plan holds fewer than ROWS rows.
#   bench/cli_batch_dry_run.sh [BUILD_DIR] [ROWS] [JOURNAL] [RUNS] [LIBRARY]
# LIBRARY: a comment library (default: 1 000 comments, 200 a section, written here).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rows=${2:-1000}
journal=${3:-0}
runs=${4:-3}
library=${5:-}
source bench/standin.sh
cli="$build/src/cli/quillora-cli"

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

if [ -z "$library" ]; then
  library="$work/library.ini"
  # Comments put together from parts drawn at random (a fixed seed), as different as a member's.
  awk 'BEGIN {
    srand(17)
    n = split("第%d章的例子 附带的数据库脚本 讲义里的案例 示例工程 配套的习题答案 接口文档 源码里的注释 安装说明 课件的第二部分 演示视频 测试用的数据集 部署脚本 前端页面模板 论文的实验部分 电路原理图 驱动程序", o, " ")
    m = split("都能直接编译运行 导入后没有报错 写得很清楚 和书上的版本一致 在Windows上也能用 改两处路径就好 解答很完整 结构清晰 比官方的更详细 用Qt6也能跑 省了我不少时间 步骤一步不落 配了详细的图 数据格式说明齐全 注释很到位 可以直接拿来改", d, " ")
    e = split("，适合入门 ，课程设计用上了 ，毕业设计参考了思路 ，推荐给同学了 ，只是缺少第%d节的说明 ，第%d题的思路很巧 ，期末复习正好用上 ，比网上零散的资料好 ，界面部分还可以再完善 ，对比了三个版本这个最全 ，英文注释稍多 ，解压密码在说明里", f, " ")
    key = 0
    for (stars = 1; stars <= 5; ++stars) {
      printf "[%d星]\n", stars
      for (i = 0; i < 200; ++i) {
        ++key
        line = o[int(rand() * n) + 1] d[int(rand() * m) + 1] f[int(rand() * e) + 1] "。" \
               o[int(rand() * n) + 1] d[int(rand() * m) + 1]
        gsub(/%d/, key % 97 + 1, line)
        print key "=" line
      }
    }
  }' >"$library"
fi
[ "$(grep -c '=' "$library")" -ge 1000 ] || { echo "the library holds too few comments" >&2; exit 1; }

# The demo set: six resources in nine are pending.
start_standin --resources $((rows * 3 / 2 + 6)) --page-size 20 --comment-interval 0
run_cli() {
  HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" "$cli" --site "$site" \
    --cookies "$work/cookies.txt" batch --comments library --library "$library" --rating score \
    --dry-run "$@"
}

: >"$work/times"
for run in $(seq "$runs"); do
  rm -rf "$work/home"
  mkdir -p "$work/home"
  if [ "$journal" -gt 0 ]; then
    # A first run creates the member's journal; it is then filled in one transaction.
    run_cli >/dev/null 2>&1
    file=$(find "$work/home" -name '*.sqlite' -o -name '*.db' | head -n 1)
    [ -n "$file" ] || { echo "no journal file was created" >&2; exit 1; }
    sqlite3 "$file" "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < $journal)
      INSERT INTO comments (resource_id, title, stars, comment, time_ms, outcome)
      SELECT 900000 + i, '资源' || i, 4,
             '第' || i || '号资源的第' || (i % 37) || '章例子能直接编译，附带脚本' || (i % 101),
             1700000000000 + i * 60000, 'posted' FROM n;"
    [ "$(sqlite3 "$file" 'SELECT count(*) FROM comments')" -eq "$journal" ] ||
      { echo "the journal does not hold $journal comments" >&2; exit 1; }
  fi
  /usr/bin/time -f "%e %U %S" -o "$work/one" bash -c "$(declare -f run_cli); \
    work='$work' cli='$cli' site='$site' library='$library' run_cli" >"$work/events" 2>"$work/err"
  planned=$(grep -c '"event":"plan"' "$work/events" || true)
  filled=$(grep '"event":"plan"' "$work/events" | grep -vc '"comment":""' || true)
  [ "$planned" -ge "$rows" ] || { echo "the plan holds $planned rows, not $rows" >&2; cat "$work/err" >&2; exit 1; }
  awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$work/one" >>"$work/times"
  echo "run $run: $planned rows, $filled with a comment, journal $journal: $(cat "$work/one") (wall user sys)"
done
echo "median of $runs: wall $(cut -d' ' -f1 "$work/times" | median) s, processor $(cut -d' ' -f2 "$work/times" | median) s"

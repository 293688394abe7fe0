<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>QuilloraCli</name>
    <message>
        <source>--comments takes spin or library</source>
        <translation>--comments 只接受 spin 或 library</translation>
    </message>
    <message>
        <source>--library needs a FILE</source>
        <translation>--library 需要一个文件（FILE）</translation>
    </message>
    <message>
        <source>--rating takes score, random or a number from 1 to 5</source>
        <translation>--rating 只接受 score、random 或 1 到 5 的数字</translation>
    </message>
    <message>
        <source>--interval takes MIN-MAX in seconds</source>
        <translation>--interval 需要以秒计的 MIN-MAX</translation>
    </message>
    <message>
        <source>--rest-every takes a number of posts</source>
        <translation>--rest-every 需要一个评论条数</translation>
    </message>
    <message>
        <source>--rest takes a number of seconds</source>
        <translation>--rest 需要一个秒数</translation>
    </message>
    <message>
        <source>--format takes json or table, not %1</source>
        <translation>--format 只接受 json 或 table，不接受 %1</translation>
    </message>
    <message>
        <source>%1 needs a FILE</source>
        <translation>%1 需要一个文件（FILE）</translation>
    </message>
    <message>
        <source>--time-scale takes a factor above 0, at most 1</source>
        <translation>--time-scale 需要一个大于 0、不超过 1 的倍数</translation>
    </message>
    <message>
        <source>batch: unknown option %1</source>
        <translation>batch：未知选项 %1</translation>
    </message>
    <message>
        <source>--interval: MIN from %1 to %2, MAX from %3 to %4 and at least MIN + %5</source>
        <translation>--interval：MIN 在 %1 到 %2 之间，MAX 在 %3 到 %4 之间，且至少为 MIN + %5</translation>
    </message>
    <message>
        <source>--rest-every takes %1 to %2 posts</source>
        <translation>--rest-every 只接受 %1 到 %2 条</translation>
    </message>
    <message>
        <source>--rest takes %1 to %2 seconds</source>
        <translation>--rest 只接受 %1 到 %2 秒</translation>
    </message>
    <message>
        <source>batch: --comments spin or --comments library is needed: a new list has no comments to post</source>
        <translation>batch：需要 --comments spin 或 --comments library，新的列表里还没有可发表的评论</translation>
    </message>
    <message>
        <source>batch: the comment library %1 cannot be read</source>
        <translation>batch：无法读取评论库 %1</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Stars</source>
        <translation>评分</translation>
    </message>
    <message>
        <source>Pre-check</source>
        <translation>预检</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>评论</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>pass</source>
        <translation>通过</translation>
    </message>
    <message>
        <source>fail</source>
        <translation>未通过</translation>
    </message>
    <message>
        <source>batch completed</source>
        <translation>批量评论已完成</translation>
    </message>
    <message>
        <source>batch stopped</source>
        <translation>批量评论已停止</translation>
    </message>
    <message>
        <source>batch cancelled</source>
        <translation>批量评论已取消</translation>
    </message>
    <message>
        <source>batch interrupted</source>
        <translation>批量评论已中断</translation>
    </message>
    <message>
        <source>batch waited too long</source>
        <translation>批量评论等待过久，已结束</translation>
    </message>
    <message>
        <source>batch ended: the login expired</source>
        <translation>批量评论已结束：登录已失效</translation>
    </message>
    <message>
        <source>batch: %1 is in use by %2; nothing is posted</source>
        <translation>batch：%1 正由 %2 使用，未发表任何评论</translation>
    </message>
    <message>
        <source>batch: %1 holds no batch list</source>
        <translation>batch：%1 中没有批量列表</translation>
    </message>
    <message>
        <source>batch: %1 was kept by a newer version of the program; it is left as it is</source>
        <translation>batch：%1 由更新版本的程序保存，保持原样不动</translation>
    </message>
    <message>
        <source>batch: %1 cannot be read (%2); it was moved to %3</source>
        <translation>batch：无法读取 %1（%2），已移到 %3</translation>
    </message>
    <message>
        <source>batch: %1 cannot be read (%2)</source>
        <translation>batch：无法读取 %1（%2）</translation>
    </message>
    <message>
        <source>batch: %1 holds a batch list already (%2 rows left): --resume it, or --replace it</source>
        <translation>batch：%1 中已有批量列表（还剩 %2 行）：请用 --resume 继续，或用 --replace 替换</translation>
    </message>
    <message>
        <source>row %1 (%2)</source>
        <translation>第 %1 行（%2）</translation>
    </message>
    <message>
        <source>%1 rows planned, %2 to post (%3 failing the review pre-check, to be skipped), nothing posted</source>
        <translation>计划 %1 行，待发表 %2 行（%3 行未通过审核预检，将跳过），未发表任何评论</translation>
    </message>
    <message>
        <source>%1 rows planned, %2 to post (%3 failing the review pre-check), nothing posted</source>
        <translation>计划 %1 行，待发表 %2 行（%3 行未通过审核预检），未发表任何评论</translation>
    </message>
    <message>
        <source>batch: nothing is posted while the list cannot be kept</source>
        <translation>batch：列表无法保存，因此不发表任何评论</translation>
    </message>
    <message>
        <source>%1: posted, %2 stars</source>
        <translation>%1：已发表，评分 %2 星</translation>
    </message>
    <message>
        <source>%1: the site&apos;s answer was not understood; the comment may have gone in and is not posted again</source>
        <translation>%1：站点的回应无法识别，评论可能已经提交，不会再次发表</translation>
    </message>
    <message>
        <source>%1: the answer was cut off; the comment may have gone in and is not posted again</source>
        <translation>%1：回应中断，评论可能已经提交，不会再次发表</translation>
    </message>
    <message>
        <source>%1: not posted, the login is gone; the run stops</source>
        <translation>%1：未发表，登录已失效，批量评论停止</translation>
    </message>
    <message>
        <source>%1: failed: %2</source>
        <translation>%1：失败：%2</translation>
    </message>
    <message>
        <source>%1: skipped, the comment fails the review pre-check: %2</source>
        <translation>%1：已跳过，评论未通过审核预检：%2</translation>
    </message>
    <message>
        <source>resting %1 s</source>
        <translation>休息 %1 秒</translation>
    </message>
    <message>
        <source>waiting %1 s before the next post</source>
        <translation>等待 %1 秒后发表下一条</translation>
    </message>
    <message>
        <source>%1 rows are too early to rate; waiting for the site to allow them (%2 min so far)</source>
        <translation>%1 行还不能评价，等待站点允许（已等 %2 分钟）</translation>
    </message>
    <message>
        <source>%1 posted, %2 failed, %3 unknown, %4 left</source>
        <translation>已发表 %1 条，失败 %2 条，结果不明 %3 条，剩余 %4 条</translation>
    </message>
    <message>
        <source>finished: %1</source>
        <translation>结束：%1</translation>
    </message>
    <message>
        <source>: %1</source>
        <translation>：%1</translation>
    </message>
    <message>
        <source> (%1)</source>
        <translation>（%1）</translation>
    </message>
    <message>
        <source>(an empty answer)</source>
        <translation>（空回应）</translation>
    </message>
    <message>
        <source>not posted: the member has commented on this resource already (the site takes one comment per resource)</source>
        <translation>未发表：您已评论过这个资源（每个资源只能评论一次）</translation>
    </message>
    <message>
        <source>not posted: too soon after the previous comment; the site wants 60 seconds between two comments, and its answer does not say how many are left</source>
        <translation>未发表：距上一条评论太近。站点要求两次评论间隔 60 秒，回应中没有说明还需等待多久</translation>
    </message>
    <message>
        <source>the site answered HTTP %1; the comment may or may not have been stored (look at the resource&apos;s page before posting again)</source>
        <translation>站点回应 HTTP %1，评论可能已保存，也可能没有（再次发表前请先查看资源页面）</translation>
    </message>
    <message>
        <source>the answer was cut off or never came; the comment may or may not have been stored (look at the resource&apos;s page before posting again)</source>
        <translation>回应中断或没有到达，评论可能已保存，也可能没有（再次发表前请先查看资源页面）</translation>
    </message>
    <message>
        <source>not posted: the site refused the request (HTTP %1)</source>
        <translation>未发表：站点拒绝了请求（HTTP %1）</translation>
    </message>
    <message>
        <source>history takes no arguments but --format</source>
        <translation>history 除 --format 外不接受其他参数</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Downloaded</source>
        <translation>下载时间</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>积分</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>%1 downloads, %2 points obtainable by rating them</source>
        <translation>共 %1 条下载记录，评价后可获得 %2 积分</translation>
    </message>
    <message>
        <source>%1 downloads</source>
        <translation>共 %1 条下载记录</translation>
    </message>
    <message>
        <source>resource takes one LINK</source>
        <translation>resource 需要一个链接（LINK）</translation>
    </message>
    <message>
        <source>resource: LINK must begin with &quot;/&quot; and hold no control characters</source>
        <translation>resource：LINK 必须以“/”开头，且不能含控制字符</translation>
    </message>
    <message>
        <source>thread takes one resource ID</source>
        <translation>thread 需要一个资源 ID</translation>
    </message>
    <message>
        <source>post takes ID LINK RATING COMMENT</source>
        <translation>post 需要 ID LINK RATING COMMENT 四个参数</translation>
    </message>
    <message>
        <source>post: LINK must begin with &quot;/&quot; and hold no control characters</source>
        <translation>post：LINK 必须以“/”开头，且不能含控制字符</translation>
    </message>
    <message>
        <source>post: ID must be the resource LINK names (the digits that end its last path segment); nothing was sent</source>
        <translation>post：ID 必须是 LINK 所指的资源编号（其最后一段路径末尾的数字），未发出请求</translation>
    </message>
    <message>
        <source>post: RATING must be one digit from 1 to 5</source>
        <translation>post：RATING 必须是 1 到 5 之间的一个数字</translation>
    </message>
    <message>
        <source>post: COMMENT is empty; the site takes no empty comment, nothing was sent</source>
        <translation>post：评论内容为空，站点不接受空评论，未发送任何请求</translation>
    </message>
    <message>
        <source>post: COMMENT has %1 characters; the site takes at most %2</source>
        <translation>post：评论有 %1 个字符，站点最多接受 %2 个</translation>
    </message>
    <message>
        <source>the comment cannot be journalled, nothing was sent: %1</source>
        <translation>这条评论无法记入评论记录，未发送任何请求：%1</translation>
    </message>
    <message>
        <source>nothing was sent: %1</source>
        <translation>未发送任何请求：%1</translation>
    </message>
    <message>
        <source>waiting %1 s (the site takes one comment a minute)</source>
        <translation>等待 %1 秒（站点每分钟只接受一条评论）</translation>
    </message>
    <message>
        <source>unescape reads standard input and takes no arguments</source>
        <translation>unescape 从标准输入读取，不接受参数</translation>
    </message>
    <message>
        <source>encode takes one COMMENT</source>
        <translation>encode 需要一条评论（COMMENT）</translation>
    </message>
    <message>
        <source>--format needs a value</source>
        <translation>--format 需要一个值</translation>
    </message>
    <message>
        <source>cannot read cookies file %1: %2</source>
        <translation>无法读取 Cookie 文件 %1：%2</translation>
    </message>
    <message>
        <source>cannot read the login the window keeps: %1</source>
        <translation>无法读取窗口保存的登录：%1</translation>
    </message>
    <message>
        <source>no --cookies FILE, --firefox or --profile given</source>
        <translation>没有给出 --cookies FILE、--firefox 或 --profile</translation>
    </message>
    <message>
        <source>no cookie of the Firefox profile goes to %1</source>
        <translation>Firefox 配置文件中没有发往 %1 的 Cookie</translation>
    </message>
    <message>
        <source>no Firefox found (no profiles.ini in %1)</source>
        <translation>未找到 Firefox（%1 中没有 profiles.ini）</translation>
    </message>
    <message>
        <source>%1 lists no Firefox profile</source>
        <translation>%1 中没有 Firefox 配置文件</translation>
    </message>
    <message>
        <source>%1 is no Firefox profile (it holds no cookies.sqlite)</source>
        <translation>%1 不是 Firefox 配置文件（其中没有 cookies.sqlite）</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 holds no cookie of %2 (log in there in Firefox first)</source>
        <translation>%1 中没有 %2 的 Cookie（请先在 Firefox 中登录该站点）</translation>
    </message>
    <message>
        <source>not logged in with %1: %2</source>
        <translation>%1 中的登录没有通过检查：%2</translation>
    </message>
    <message>
        <source>the window keeps no login for %1 (log in there once)</source>
        <translation>窗口没有保存 %1 的登录（请先在窗口中登录一次）</translation>
    </message>
    <message>
        <source>no cookie of %1 goes to %2</source>
        <translation>%1 中没有发往 %2 的 Cookie</translation>
    </message>
    <message>
        <source>%1 sends on to the login page</source>
        <translation>%1 跳转到了登录页面</translation>
    </message>
    <message>
        <source>%1 is not the member&apos;s page</source>
        <translation>%1 不是会员本人的页面</translation>
    </message>
    <message>
        <source>Try &apos;quillora-cli --help&apos;.</source>
        <translation>可运行 quillora-cli --help 查看用法。</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>未知选项 %1</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 需要一个值</translation>
    </message>
    <message>
        <source>--cookies and --profile exclude each other</source>
        <translation>--cookies 与 --profile 不能同时使用</translation>
    </message>
    <message>
        <source>--firefox and --firefox-profile exclude each other and --cookies and --profile</source>
        <translation>--firefox、--firefox-profile、--cookies 与 --profile 只能使用其中一个</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>没有给出命令</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>未知命令 %1</translation>
    </message>
    <message>
        <source>usage: quillora-cli %1</source>
        <translation>用法：quillora-cli %1</translation>
    </message>
    <message>
        <source>spin takes one text</source>
        <translation>spin 需要一段文字</translation>
    </message>
    <message>
        <source>library takes one file</source>
        <translation>library 需要一个文件</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>无法读取 %1</translation>
    </message>
    <message>
        <source>pick takes a file and a star count</source>
        <translation>pick 需要一个文件和一个星级</translation>
    </message>
    <message>
        <source>STARS must be a whole number from 1 to 5, not %1</source>
        <translation>STARS 必须是 1 到 5 之间的整数，不能是 %1</translation>
    </message>
    <message>
        <source>the window&apos;s login profile cannot be used</source>
        <translation>无法使用窗口的登录配置</translation>
    </message>
    <message>
        <source>takes one comment</source>
        <translation>只接受一条评论</translation>
    </message>
    <message>
        <source>no comment given</source>
        <translation>没有给出评论</translation>
    </message>
    <message>
        <source>Usage: quillora-cli [--site URL]
                    [--cookies FILE | --firefox | --firefox-profile DIR | --profile]
                    [--format json|table] COMMAND [ARGS...]

Reads the member&apos;s download history, resource pages and comment threads of the
download site and posts star ratings with comments.

Options:
  --site URL      base address of the download site (default: the real site);
                  e.g. the address quillora-sandbox prints
  --cookies FILE  a Netscape cookies.txt (as curl and browser exports write it);
                  its cookies go with every request whose domain matches
                  (Chrome and Edge encrypt their cookies: export a cookies.txt
                  from them with a browser extension)
  --firefox       the login of Firefox&apos;s default profile: the site&apos;s own cookies,
                  read from a copy (Firefox may be running), checked on the
                  personal page before any command
  --firefox-profile DIR
                  the same from the Firefox profile in folder DIR
  --profile       the login the window keeps (its browser profile, read-only):
                  log in once in the window, then run commands from a terminal
  --format json|table
                  how history and batch print: JSON (the default, for programs),
                  or aligned columns and one line per event (for people); also
                  after the command: history --format table
  -h, --help      this text

Commands:
  history                     every page of the download history, as JSON:
                              {&quot;entries&quot;:[{&quot;name&quot;,&quot;type&quot;,&quot;time&quot;,&quot;count&quot;,&quot;points&quot;,
                              &quot;status&quot;,&quot;link&quot;},...],&quot;obtainable&quot;:T}
  resource LINK               one resource&apos;s page: {&quot;matched&quot;:true,&quot;id&quot;,&quot;type&quot;,&quot;icon&quot;,
                              &quot;title&quot;,&quot;description&quot;} or {&quot;matched&quot;:false}
  thread ID                   a resource&apos;s comment thread: {&quot;score&quot;:N,&quot;comments&quot;:
                              [{&quot;time&quot;,&quot;user&quot;,&quot;content&quot;},...]}
  post ID LINK RATING COMMENT post a rating (1-5) with a non-empty comment:
                              {&quot;outcome&quot;:&quot;Posted&quot;|&quot;AlreadyCommented&quot;|&quot;TooSoon&quot;|&quot;NotLoggedIn&quot;|
                              &quot;Rejected&quot;|&quot;Unrecognised&quot;|&quot;Unknown&quot;}; waits out
                              the site&apos;s minute first when another program posted
                              within it
  batch [OPTIONS]             the paced batch run of the window, without one: reads
                              the history, takes the pending entries, writes comments
                              and ratings, and posts them one by one, 60 seconds or
                              more apart; one JSON object per line for each event:
                              posted, failed (with its reason), unknown (cut off: it
                              may have gone in), refused (the login is gone: the run
                              stops), waiting/resting (with seconds), awaiting
                              (too-early rows), finished (tally); a summary line on
                              standard error. SIGINT/SIGTERM stop after the exchange
                              under way.
      --comments spin|library copy a comment of the resource&apos;s thread and reword it,
                              or draw one from the comment library; needed unless
                              --resume. Comments that pass the review pre-check are
                              preferred; a row left empty says why (&quot;note&quot;)
      --library FILE          the comment library (default: as the window finds it)
      --rating score|random|N the resource&apos;s stars, 3 to 5 drawn, or N (default 5)
      --interval MIN-MAX      seconds between two posts (default 70-120; MIN 70 to
                              600, MAX 120 to 1000 and at least MIN + 50)
      --rest-every N --rest S rest S seconds (60-600) after every N (2-30) posts
      --wait-too-early        also the entries too early to rate: posted once the
                              site allows (the history is read again each minute,
                              up to 15 minutes with nothing new)
      --skip-failing          leave out rows whose comment fails the review
                              pre-check (plan and posted lines carry &quot;verdict&quot;:
                              pass|fail|none, &quot;rules&quot; and &quot;reasons&quot;); each is
                              reported as {&quot;event&quot;:&quot;skipped&quot;,...}
      --dry-run               print the plan ({&quot;event&quot;:&quot;plan&quot;,...} per row), post
                              nothing
      --state FILE            keep the batch list in FILE as it goes (JSON, atomic;
                              locked while the run goes); a list kept there already
                              is refused unless --resume or --replace
      --replace               with --state: start a new list over the one kept
      --resume FILE           go on with a list kept by --state: rows 成功 are never
                              posted again, a row whose post was on its way is
                              checked against the history first
      --time-scale F          the run&apos;s own waits times F (0 &lt; F &lt;= 1; for tests);
                              the site&apos;s 60 seconds between two comments stay
  unescape                    decode an escaped site answer from standard input
                              (one line break at its end is dropped)
  encode COMMENT              the comment as the post&apos;s query carries it
  spin TEXT                   reword a comment through the synonym table
  library FILE                comments per star section of a comment library:
                              {&quot;1星&quot;:n,...,&quot;5星&quot;:n}
  pick FILE STARS             one random comment of section STARS (1-5) of FILE
  precheck COMMENT [--title T] [--description D] [--thread FILE] [--own FILE]
                              judge a comment by the site&apos;s review standards before
                              posting it: {&quot;verdict&quot;:&quot;pass&quot;|&quot;fail&quot;,&quot;rules&quot;:[...],
                              &quot;reasons&quot;:[...]}; rules: generic, meaningless, copied
                              (close to a comment of --thread), repeated (close to one
                              of --own, or with --profile and no --own, of the comments
                              the window and batch posted), title, contact. FILE: one
                              comment per line. Exit 0 pass, 3 fail

Exit status (any but 0 with the reason on standard error):
  0  success; for post only the outcome Posted
  1  bad usage or input: an unknown option or command, wrong arguments, an empty
     comment, a bad --site address, a cookies file or comment library that cannot
     be read
  2  not logged in (history), or a request or an operation failed: no answer, an
     HTTP error status, an unreadable number on a page, an empty library section
     (pick), a kept login (--profile) that cannot be read, a Firefox login that
     cannot be read or does not check out; history still prints the entries read
     before the failure
     batch: interrupted by a failed request, or not logged in
  3  post: the outcome is not Posted (AlreadyCommented, TooSoon, Unrecognised, or
     Unknown: the answer was cut off after the request may have reached the site);
     its JSON is printed all the same; batch: ended after five failed posts
By command: history, resource, thread, pick 0 1 2; post, batch 0 1 2 3;
precheck 0 1 2 3;
unescape, encode, spin, library 0 1.
</source>
        <translation>用法：quillora-cli [--site URL]
                   [--cookies FILE | --firefox | --firefox-profile DIR | --profile]
                   [--format json|table] COMMAND [ARGS...]

读取会员在下载站的下载记录、资源页面和评论区，并发表带评分的评论。

选项：
  --site URL      下载站的基础地址（默认：真实站点），例如 quillora-sandbox 打印的地址
  --cookies FILE  Netscape 格式的 cookies.txt（curl 和浏览器导出的格式），
                  其中的 Cookie 随域名相符的每个请求发送
                  （Chrome 和 Edge 的 Cookie 已加密：请用浏览器扩展从中导出 cookies.txt）
  --firefox       使用 Firefox 默认配置文件中的登录：只取站点自己的 Cookie，
                  从副本读取（Firefox 可以在运行），执行命令前先在个人页面检查
  --firefox-profile DIR
                  同上，使用文件夹 DIR 中的 Firefox 配置文件
  --profile       使用窗口保存的登录（它的浏览器配置，只读）：
                  在窗口中登录一次，之后即可在终端运行命令
  --format json|table
                  history 和 batch 的输出方式：JSON（默认，供程序读取），
                  或对齐的表格、每个事件一行（供人阅读）；也可写在命令之后：
                  history --format table
  -h, --help      显示本说明

命令：
  history                     全部下载记录，以 JSON 输出：
                              {&quot;entries&quot;:[{&quot;name&quot;,&quot;type&quot;,&quot;time&quot;,&quot;count&quot;,&quot;points&quot;,
                              &quot;status&quot;,&quot;link&quot;},...],&quot;obtainable&quot;:T}
  resource LINK               一个资源的页面：{&quot;matched&quot;:true,&quot;id&quot;,&quot;type&quot;,&quot;icon&quot;,
                              &quot;title&quot;,&quot;description&quot;} 或 {&quot;matched&quot;:false}
  thread ID                   一个资源的评论区：{&quot;score&quot;:N,&quot;comments&quot;:
                              [{&quot;time&quot;,&quot;user&quot;,&quot;content&quot;},...]}
  post ID LINK RATING COMMENT 发表评分（1-5）和一条非空评论：
                              {&quot;outcome&quot;:&quot;Posted&quot;|&quot;AlreadyCommented&quot;|&quot;TooSoon&quot;|&quot;NotLoggedIn&quot;|
                              &quot;Rejected&quot;|&quot;Unrecognised&quot;|&quot;Unknown&quot;}；如果另一个程序
                              在一分钟内刚发表过，先等满站点要求的一分钟
  batch [OPTIONS]             不开窗口的批量评论，与窗口中的相同：读取下载记录，
                              取出待评价的条目，生成评论和评分，逐条发表，间隔
                              60 秒以上；每个事件输出一行 JSON：posted、failed
                              （附原因）、unknown（回应中断，评论可能已提交）、
                              refused（登录已失效，批量评论停止）、waiting/resting
                              （附秒数）、awaiting（还不能评价的行）、finished
                              （统计）；标准错误输出一行总结。收到 SIGINT/SIGTERM
                              时，在当前请求结束后停止。
      --comments spin|library 复制资源评论区中的一条评论并改写，或从评论库中抽取
                              一条；除 --resume 外必须给出。优先选用通过审核预检
                              的评论；留空的行说明原因（&quot;note&quot;）
      --library FILE          评论库（默认：与窗口找到的相同）
      --rating score|random|N 资源的星级、随机 3 到 5 星，或 N 星（默认 5）
      --interval MIN-MAX      两次发表之间的秒数（默认 70-120；MIN 为 70 到 600，
                              MAX 为 120 到 1000，且至少为 MIN + 50）
      --rest-every N --rest S 每发表 N 条（2-30）休息 S 秒（60-600）
      --wait-too-early        也包括还不能评价的条目：站点允许后再发表（每分钟重新
                              读取下载记录，最多 15 分钟没有新进展）
      --skip-failing          跳过评论未通过审核预检的行（plan 和 posted 行带有
                              &quot;verdict&quot;：pass|fail|none、&quot;rules&quot; 和 &quot;reasons&quot;）；
                              每一行报告为 {&quot;event&quot;:&quot;skipped&quot;,...}
      --dry-run               只输出计划（每行一个 {&quot;event&quot;:&quot;plan&quot;,...}），
                              不发表任何评论
      --state FILE            运行时把批量列表保存在 FILE 中（JSON，原子写入；运行
                              期间加锁）；其中已有列表时，除非给出 --resume 或
                              --replace，否则拒绝运行
      --replace               与 --state 一起使用：用新列表替换已保存的列表
      --resume FILE           继续 --state 保存的列表：状态为 成功 的行不会再次
                              发表，正在发表中的行先对照下载记录核实
      --time-scale F          批量评论自身的等待时间乘以 F（0 &lt; F &lt;= 1；用于测试）；
                              站点要求的两次评论间隔 60 秒不变
  unescape                    解码从标准输入读入的转义站点回应
                              （末尾的一个换行不计）
  encode COMMENT              评论在发表请求中的编码形式
  spin TEXT                   用同义词表改写一条评论
  library FILE                评论库中每个星级分节的评论条数：
                              {&quot;1星&quot;:n,...,&quot;5星&quot;:n}
  pick FILE STARS             从 FILE 的 STARS 星（1-5）分节中随机取一条评论
  precheck COMMENT [--title T] [--description D] [--thread FILE] [--own FILE]
                              发表前按站点的审核标准检查一条评论：
                              {&quot;verdict&quot;:&quot;pass&quot;|&quot;fail&quot;,&quot;rules&quot;:[...],
                              &quot;reasons&quot;:[...]}；规则：generic、meaningless、copied
                              （与 --thread 中的评论相近）、repeated（与 --own 中的
                              评论相近；给出 --profile 而没有 --own 时，与窗口和
                              批量评论发表过的评论相近）、title、contact。FILE：每行
                              一条评论。通过返回 0，未通过返回 3

退出状态（非 0 时在标准错误输出原因）：
  0  成功；对 post 而言，只有结果为 Posted 时
  1  用法或输入有误：未知的选项或命令、参数不对、空评论、--site 地址无效、
     无法读取的 Cookie 文件或评论库
  2  未登录（history），或请求、操作失败：没有回应、HTTP 错误状态、页面上的
     数字无法读取、评论库分节为空（pick）、无法读取窗口保存的登录（--profile）、
     Firefox 的登录无法读取或没有通过检查；
     history 仍会输出失败前读到的条目
     batch：被失败的请求中断，或未登录
  3  post：结果不是 Posted（AlreadyCommented、TooSoon、Unrecognised，或
     Unknown：请求可能已到达站点后回应中断）；仍会输出其 JSON；
     batch：连续失败五次后结束
各命令的退出状态：history、resource、thread、pick 为 0 1 2；post、batch 为 0 1 2 3；
precheck 为 0 1 2 3；
unescape、encode、spin、library 为 0 1。
</translation>
    </message>
    <message>
        <source>not logged in: %1</source>
        <translation>未登录或登录已失效：%1</translation>
    </message>
    <message>
        <source>batch: not logged in: %1</source>
        <translation>batch：未登录或登录已失效：%1</translation>
    </message>
    <message>
        <source>batch: %1 holds rows that cannot be read (%2) and they cannot be set aside (%3)</source>
        <translation>batch：%1 中有无法读取的行（%2），且无法将其移到一旁（%3）</translation>
    </message>
    <message>
        <source>batch: %1 holds rows that cannot be read (%2); they were moved to %3, the other rows are resumed</source>
        <translation>batch：%1 中有无法读取的行（%2），已移到 %3，其余各行继续</translation>
    </message>
    <message>
        <source>batch: %1 holds rows that cannot be read (%2); the other rows are resumed</source>
        <translation>batch：%1 中有无法读取的行（%2），其余各行继续</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>文件或文件夹不存在</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>没有访问权限</translation>
    </message>
    <message>
        <source>no space left on the disk</source>
        <translation>磁盘空间不足</translation>
    </message>
    <message>
        <source>connection refused</source>
        <translation>连接被拒绝</translation>
    </message>
    <message>
        <source>host not found</source>
        <translation>找不到主机</translation>
    </message>
    <message>
        <source>timed out</source>
        <translation>连接超时</translation>
    </message>
    <message>
        <source>the other end closed the connection</source>
        <translation>连接被对方关闭</translation>
    </message>
    <message>
        <source>the TLS handshake failed</source>
        <translation>TLS 握手失败</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>这是一个文件夹</translation>
    </message>
    <message>
        <source>the site&apos;s answer is none of the known ones: %1; the comment may or may not have been stored (look at the resource&apos;s page before posting again)</source>
        <translation>站点的回应不属于已知的任何一种：%1；评论可能已保存，也可能没有（再次发表前请先查看资源页面）</translation>
    </message>
    <message>
        <source>not posted: not logged in, or the login has expired</source>
        <translation>未发表：未登录或登录已失效</translation>
    </message>
    <message>
        <source>not posted: the site refused the comment without saying why</source>
        <translation>未发表：站点拒绝了这条评论，没有说明原因</translation>
    </message>
    <message>
        <source>not posted: the site refused the comment, saying “%1”</source>
        <translation>未发表：站点拒绝了这条评论，原因是：“%1”</translation>
    </message>
</context>
</TS>

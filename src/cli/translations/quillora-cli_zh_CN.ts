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
    <message>
        <source>Lists your downloads: name, type, when, points, and whether you
have rated each yet.</source>
        <translation>列出你的下载记录：名称、类型、下载时间、积分，以及每个资源是否
已经评价。</translation>
    </message>
    <message>
        <source>{&quot;entries&quot;:[{&quot;name&quot;,&quot;type&quot;,&quot;time&quot;,&quot;count&quot;,&quot;points&quot;,&quot;status&quot;,
&quot;link&quot;},...],&quot;obtainable&quot;:T}; &quot;status&quot; is the site&apos;s own word,
T: the points that rating the pending ones brings</source>
        <translation>{&quot;entries&quot;:[{&quot;name&quot;,&quot;type&quot;,&quot;time&quot;,&quot;count&quot;,&quot;points&quot;,&quot;status&quot;,
&quot;link&quot;},...],&quot;obtainable&quot;:T}；&quot;status&quot; 是站点自己的用词，
T：评价全部待评价资源可获得的积分</translation>
    </message>
    <message>
        <source>Reads one resource&apos;s page: its type, title and description (LINK as
history gives it).</source>
        <translation>读取一个资源的页面：类型、标题和简介（LINK 即 history 给出的链接）。</translation>
    </message>
    <message>
        <source>{&quot;matched&quot;:true,&quot;id&quot;,&quot;type&quot;,&quot;icon&quot;,&quot;title&quot;,&quot;description&quot;} or
{&quot;matched&quot;:false}</source>
        <translation>{&quot;matched&quot;:true,&quot;id&quot;,&quot;type&quot;,&quot;icon&quot;,&quot;title&quot;,&quot;description&quot;} 或
{&quot;matched&quot;:false}</translation>
    </message>
    <message>
        <source>Reads a resource&apos;s comments and its score: what others wrote about it.</source>
        <translation>读取一个资源的评论区和评分：看看别人对它说了什么。</translation>
    </message>
    <message>
        <source>{&quot;score&quot;:N,&quot;comments&quot;:[{&quot;time&quot;,&quot;user&quot;,&quot;content&quot;},...]}</source>
        <translation>{&quot;score&quot;:N,&quot;comments&quot;:[{&quot;time&quot;,&quot;user&quot;,&quot;content&quot;},...]}</translation>
    </message>
    <message>
        <source>--title T, --description D  the resource&apos;s title and description
--thread FILE               the resource&apos;s comments, one a line: a copy
                            of one of them fails
--own FILE                  comments you posted, one a line: a repeat
                            fails (with --profile and no --own: those
                            the window and batch posted)</source>
        <translation>--title T, --description D  资源的标题和简介
--thread FILE               资源的评论区，每行一条：照搬其中一条的
                            评论不通过
--own FILE                  你发表过的评论，每行一条：重复的评论
                            不通过（给出 --profile 而没有 --own 时，
                            取窗口和批量评论发表过的评论）</translation>
    </message>
    <message>
        <source>Posts a rating of 1 to 5 stars with your comment on one resource; if
a comment went in less than a minute ago, it first waits out the
site&apos;s minute.</source>
        <translation>给一个资源打 1 到 5 星，并发表你的评论；如果不到一分钟前刚有评论
发表，先等满站点要求的一分钟。</translation>
    </message>
    <message>
        <source>{&quot;outcome&quot;:&quot;Posted&quot;|&quot;AlreadyCommented&quot;|&quot;TooSoon&quot;|&quot;NotLoggedIn&quot;|
&quot;Rejected&quot;|&quot;Unrecognised&quot;|&quot;Unknown&quot;}; Unknown: the answer was cut
off after the request may have reached the site</source>
        <translation>{&quot;outcome&quot;:&quot;Posted&quot;|&quot;AlreadyCommented&quot;|&quot;TooSoon&quot;|&quot;NotLoggedIn&quot;|
&quot;Rejected&quot;|&quot;Unrecognised&quot;|&quot;Unknown&quot;}；Unknown：请求可能已到达站点，
之后回应中断</translation>
    </message>
    <message>
        <source>Rates every resource still to be rated, one by one and 70 to 120 seconds
apart, as the window&apos;s batch does. Try --dry-run first: it shows each
row&apos;s comment, stars and pre-check, and posts nothing. The run ends early
once five of its posts have failed in all, in a row or not; a row stopped
before sending (a comment too long, a link to no resource) and a post
whose outcome is unknown are not counted. Ctrl+C (SIGINT) or SIGTERM stops
it after the exchange under way.</source>
        <translation>像窗口中的批量评论那样，逐个评价所有待评价的资源，每两条间隔 70 到
120 秒。建议先用 --dry-run：它列出每一行的评论、星级和预检结果，不发表
任何评论。本次运行中累计有五条评论发表失败（不论是否连续）就提前结束；
发出请求前就被拦下的行（评论过长、链接不指向资源）和结果未知的评论
不计入。按 Ctrl+C（SIGINT）或发送 SIGTERM，在当前请求结束后停止。</translation>
    </message>
    <message>
        <source>Counts the comments of each star in a comment library.</source>
        <translation>统计评论库中每个星级的评论条数。</translation>
    </message>
    <message>
        <source>{&quot;1星&quot;:n,...,&quot;5星&quot;:n}, the library&apos;s own section names</source>
        <translation>{&quot;1星&quot;:n,...,&quot;5星&quot;:n}，即评论库自己的分节名</translation>
    </message>
    <message>
        <source>Draws one comment of STARS stars (1-5) from a comment library.</source>
        <translation>从评论库中随机抽取一条 STARS 星（1-5）的评论。</translation>
    </message>
    <message>
        <source>the comment, as the library holds it</source>
        <translation>这条评论，与评论库中的写法相同</translation>
    </message>
    <message>
        <source>Rewords a comment through the synonym table (to the pre-check a
reworded copy is still a copy).</source>
        <translation>用同义词表改写一条评论（对预检来说，改写过的照搬仍是照搬）。</translation>
    </message>
    <message>
        <source>the reworded text</source>
        <translation>改写后的文字</translation>
    </message>
    <message>
        <source>Shows a comment as a post&apos;s address carries it.</source>
        <translation>显示评论在发表请求的地址中的编码形式。</translation>
    </message>
    <message>
        <source>the encoded comment</source>
        <translation>编码后的评论</translation>
    </message>
    <message>
        <source>Decodes an escaped answer of the site read from standard input (one
line break at its end is dropped).</source>
        <translation>解码从标准输入读入的、经过转义的站点回应（末尾的一个换行不计）。</translation>
    </message>
    <message>
        <source>the decoded text</source>
        <translation>解码后的文字</translation>
    </message>
    <message>
        <source>e.g. %1</source>
        <translation>例如 %1</translation>
    </message>
    <message>
        <source>its options: quillora-cli %1 --help</source>
        <translation>选项见 quillora-cli %1 --help</translation>
    </message>
    <message>
        <source>LOGIN (a command that reads the site needs one of these):
  --profile              the login the Quillora window keeps: log in once in the
                         window, then run commands here (read-only)
  --firefox              the login of Firefox&apos;s default profile (Firefox may be
                         running); checked on your personal page first
  --firefox-profile DIR  the same from the Firefox profile in folder DIR
  --cookies FILE         a cookies.txt exported from your browser (Netscape format;
                         Chrome and Edge encrypt their cookies: export one with a
                         browser extension)
Other options:
  --site URL             another address of the site, e.g. the one quillora-sandbox
                         prints (default: the real site)
  --format json|table    table: columns and one line an event, for people; json
                         (the default): for programs; also after the command
  -h, --help             this text; COMMAND --help: one command&apos;s help
</source>
        <translation>LOGIN（读取站点的命令需要以下其中一项）：
  --profile              使用窗口保存的登录：先在窗口中登录一次，之后即可在
                         这里运行命令（只读）
  --firefox              使用 Firefox 默认配置文件中的登录（Firefox 可以在
                         运行）；先在你的个人页面上检查
  --firefox-profile DIR  同上，使用文件夹 DIR 中的 Firefox 配置文件
  --cookies FILE         从浏览器导出的 cookies.txt（Netscape 格式；Chrome 和
                         Edge 的 Cookie 已加密：请用浏览器扩展导出）
其他选项：
  --site URL             站点的另一个地址，例如 quillora-sandbox 打印的地址
                         （默认：真实站点）
  --format json|table    table：表格，每个事件一行，供人阅读；json（默认）：
                         供程序读取；也可写在命令之后
  -h, --help             显示本说明；COMMAND --help：一个命令的说明
</translation>
    </message>
    <message>
        <source>Usage: quillora-cli [LOGIN] [--site URL] [--format json|table] COMMAND [ARGS...]
       quillora-cli COMMAND --help

Rates the resources of your CSDN download history from a terminal, as the
Quillora window does: lists what you downloaded, judges a comment by the site&apos;s
review standards before you post it, and posts star ratings with comments, one
at a time or as a paced batch (the site takes one comment a minute).
</source>
        <translation>用法：quillora-cli [LOGIN] [--site URL] [--format json|table] COMMAND [ARGS...]
      quillora-cli COMMAND --help

在终端里评价你在 CSDN 下载过的资源，与 Quillora 窗口做的相同：列出你的
下载记录，在发表前按站点的审核标准判断评论，并发表带星级的评论，一次一条，
或者按节奏批量发表（站点每分钟只接受一条评论）。
</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>命令：</translation>
    </message>
    <message>
        <source>Reference: what each command prints (JSON keys stay as they are in every language)</source>
        <translation>参考：各命令的输出（JSON 的键在任何语言下都不变）</translation>
    </message>
    <message>
        <source>Usage: quillora-cli [OPTIONS] %1</source>
        <translation>用法：quillora-cli [OPTIONS] %1</translation>
    </message>
    <message>
        <source>Example:</source>
        <translation>示例：</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>选项：</translation>
    </message>
    <message>
        <source>Prints:</source>
        <translation>输出：</translation>
    </message>
    <message>
        <source>Logging in and the other options: quillora-cli --help</source>
        <translation>登录方式和其他选项：quillora-cli --help</translation>
    </message>
    <message>
        <source>doubt</source>
        <translation>存疑</translation>
    </message>
    <message>
        <source>the row&apos;s link names no resource, so its comments cannot be read</source>
        <translation>这一行的链接没有指明资源，读不到它的评论</translation>
    </message>
    <message>
        <source>the resource&apos;s comments could not be read: %2</source>
        <translation>这份资源的评论读取失败：%2</translation>
    </message>
    <message>
        <source>the resource has no comment to reword</source>
        <translation>这份资源还没有评论可以改写</translation>
    </message>
    <message>
        <source>all %1 comments of the resource fail the pre-check once reworded (too vague, or repeating other comments)</source>
        <translation>这份资源已有的 %1 条评论改写后都通不过预检（过于空泛或与已有评论重复）</translation>
    </message>
    <message>
        <source>there is no comment library</source>
        <translation>没有评论库</translation>
    </message>
    <message>
        <source>the comment library %2 is not there</source>
        <translation>找不到评论库 %2</translation>
    </message>
    <message>
        <source>the comment library has no comment for %1 stars</source>
        <translation>评论库中“%1星”一节没有评论</translation>
    </message>
    <message>
        <source>every comment the library has for %1 stars is used already; another use would be a repeat</source>
        <translation>评论库中“%1星”一节的评论都已用过，再用就是重复评论</translation>
    </message>
    <message>
        <source>the library&apos;s unused comments for %1 stars all fail the pre-check</source>
        <translation>评论库中“%1星”一节还没用过的评论都通不过预检</translation>
    </message>
    <message>
        <source>Judges a comment as the site&apos;s reviewers would, before you post it:
it passes; it is in doubt (it names nothing of the resource and would
fit under any other: posted, but likely to be rejected); or it fails
with the rules it breaks and why.</source>
        <translation>在发表之前，像站点的审核员那样判断一条评论：通过；存疑（没有说到这份资源，
放在任何资源下面都说得通：可以发表，但很可能通不过审核）；或者未通过，
并列出违反的规则和原因。</translation>
    </message>
    <message>
        <source>{&quot;verdict&quot;:&quot;pass&quot;|&quot;doubt&quot;|&quot;fail&quot;,&quot;rules&quot;:[...],&quot;reasons&quot;:[...]};
rules that fail: generic, meaningless, copied, repeated, title, contact,
unrelated, abusive; in doubt: unspecific; exit 0 pass or doubt, 3 fail</source>
        <translation>{&quot;verdict&quot;:&quot;pass&quot;|&quot;doubt&quot;|&quot;fail&quot;,&quot;rules&quot;:[...],&quot;reasons&quot;:[...]}；
未通过的规则：generic、meaningless、copied、repeated、title、contact、
unrelated、abusive；存疑的规则：unspecific；通过或存疑返回 0，未通过返回 3</translation>
    </message>
    <message>
        <source>--comments spin|library  where the comments come from: one of the resource&apos;s
                         comments reworded (the pre-check fails it as a
                         copy), or one drawn from the comment library;
                         needed unless --resume. Comments that pass the
                         pre-check are preferred
--library FILE           the comment library (default: the window&apos;s)
--rating score|random|N  the resource&apos;s own score, 3 to 5 stars drawn, or N
                         (default 5)
--interval MIN-MAX       seconds between two posts (default 70-120; MIN 70 to
                         600, MAX 120 to 1000 and at least MIN + 50)
--rest-every N --rest S  rest S seconds (60-600) after every N (2-30) posts
--wait-too-early         also the resources too early to rate: posted once
                         the site allows (the history is read again each
                         minute, up to 15 minutes with nothing new)
--skip-failing           leave out the rows whose comment fails the pre-check
                         (rows only in doubt are posted)
--dry-run                show each row&apos;s comment, stars and pre-check; post
                         nothing
--state FILE             keep the batch list in FILE as it goes (locked while
                         the run goes); a list kept there already is refused
                         unless --resume or --replace
--replace                with --state: start a new list over the one kept
--resume FILE            go on with a list kept by --state: rows posted are
                         never posted again, a row whose post was on its way
                         is checked against the history first
--time-scale F           the run&apos;s own waits times F (0 &lt; F &lt;= 1; for tests);
                         the site&apos;s 60 seconds between two comments stay</source>
        <translation>--comments spin|library  评论从哪里来：改写资源评论区中的一条评论（预检会
                         判定为照搬），或从评论库中抽取一条；除 --resume
                         外必须给出。优先选用通过预检的评论
--library FILE           评论库（默认：窗口使用的评论库）
--rating score|random|N  资源自己的评分、随机 3 到 5 星，或 N 星（默认 5）
--interval MIN-MAX       两次发表之间的秒数（默认 70-120；MIN 为 70 到 600，
                         MAX 为 120 到 1000，且至少为 MIN + 50）
--rest-every N --rest S  每发表 N 条（2-30）休息 S 秒（60-600）
--wait-too-early         也包括还不能评价的资源：站点允许后再发表（每分钟
                         重新读取下载记录，最多 15 分钟没有新进展）
--skip-failing           跳过评论未通过预检的行（只是存疑的行照常发表）
--dry-run                列出每一行的评论、星级和预检结果，不发表任何评论
--state FILE             运行时把批量列表保存在 FILE 中（运行期间加锁）；
                         其中已有列表时，除非给出 --resume 或 --replace，
                         否则拒绝运行
--replace                与 --state 一起使用：用新列表替换已保存的列表
--resume FILE            继续 --state 保存的列表：已发表的行不会再次发表，
                         正在发表中的行先对照下载记录核实
--time-scale F           批量评论自身的等待时间乘以 F（0 &lt; F &lt;= 1；用于测试）；
                         站点要求的两次评论间隔 60 秒不变</translation>
    </message>
    <message>
        <source>one JSON object a line for each event ({&quot;event&quot;:&quot;posted&quot;,...}): plan
(--dry-run), posted, failed (with its reason), unknown (cut off: it may
have gone in), refused (the login is gone: the run stops), skipped
(--skip-failing), waiting and resting (with seconds), awaiting (rows too
early to rate), finished (the tally); plan and posted carry &quot;verdict&quot;:
pass|doubt|fail|none, &quot;rules&quot; and &quot;reasons&quot;, a row left without a
comment says why (&quot;note&quot; in words, &quot;ungenerated&quot; the reasons&apos; keys); a
summary line on standard error</source>
        <translation>每个事件输出一行 JSON 对象（{&quot;event&quot;:&quot;posted&quot;,...}）：plan（--dry-run）、
posted、failed（附原因）、unknown（回应中断，评论可能已提交）、refused
（登录已失效，运行停止）、skipped（--skip-failing）、waiting 和 resting
（附秒数）、awaiting（还不能评价的行）、finished（统计）；plan 和 posted
带有 &quot;verdict&quot;：pass|doubt|fail|none、&quot;rules&quot; 和 &quot;reasons&quot;，没有评论的行
说明原因（&quot;note&quot; 为文字，&quot;ungenerated&quot; 为原因的键）；标准错误输出一行总结</translation>
    </message>
    <message>
        <source>Exit status (any but 0 with the reason on standard error):
  0  done; post: only when the comment was posted; precheck: it passes or is
     only in doubt
  1  bad usage or input: an unknown option or command, wrong arguments, an empty
     comment, a bad --site address, a cookies file or comment library that cannot
     be read
  2  not logged in, or a request or an operation failed: no answer, an HTTP error
     status, a page that cannot be read, an empty library section (pick), a login
     of the window or of Firefox that cannot be read or does not check out;
     history still prints the entries read before the failure
  3  post: not posted, or not known to be (its JSON is printed all the same);
     precheck: the comment fails; batch: ended after five failed posts in all
By command: history, resource, thread, pick 0 1 2; post, batch, precheck 0 1 2 3;
unescape, encode, spin, library 0 1.
</source>
        <translation>退出状态（非 0 时在标准错误输出原因）：
  0  完成；post：只有评论已发表时；precheck：评论通过或只是存疑
  1  用法或输入有误：未知的选项或命令、参数不对、空评论、--site 地址无效、
     无法读取的 Cookie 文件或评论库
  2  未登录，或请求、操作失败：没有回应、HTTP 错误状态、页面无法读取、评论库
     分节为空（pick）、窗口或 Firefox 的登录无法读取或没有通过检查；
     history 仍会输出失败前读到的条目
  3  post：未发表，或不知道是否已发表（仍会输出其 JSON）；precheck：评论
     未通过；batch：累计五条评论发表失败后结束
各命令的退出状态：history、resource、thread、pick 为 0 1 2；post、batch、
precheck 为 0 1 2 3；unescape、encode、spin、library 为 0 1。
</translation>
    </message>
</context>
</TS>

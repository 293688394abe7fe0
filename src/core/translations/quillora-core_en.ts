<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>QuilloraCore</name>
    <message>
        <source>无法读取保存的浏览器登录 %1：%2</source>
        <translation>cannot read the kept browser login %1: %2</translation>
    </message>
    <message>
        <source>请求已取消</source>
        <translation>the request was cancelled</translation>
    </message>
    <message>
        <source>无法读取浏览器的 Cookie 数据库 %1：%2</source>
        <translation>cannot read the browser&apos;s cookie database %1: %2</translation>
    </message>
    <message>
        <source>不是文件</source>
        <translation>it is not a file</translation>
    </message>
    <message>
        <source>评论有 %1 字，站点最多接受 %2 字：请改短后再评价</source>
        <translation>the comment has %1 characters and the site takes at most %2: shorten it before rating</translation>
    </message>
    <message>
        <source>未通过审核预检，已跳过：%1</source>
        <translation>skipped, the comment fails the review pre-check: %1</translation>
    </message>
    <message>
        <source>；</source>
        <comment>between two reasons</comment>
        <translation>; </translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <comment>a reason and its detail</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>无法保存批量评论列表 %1：%2</source>
        <translation>cannot save the batch list %1: %2</translation>
    </message>
    <message>
        <source>不是一行批量评论</source>
        <translation>not a row of a batch list</translation>
    </message>
    <message>
        <source>“%1”不是文字</source>
        <translation>“%1” is not text</translation>
    </message>
    <message>
        <source>状态无法识别</source>
        <translation>the state is not recognised</translation>
    </message>
    <message>
        <source>评分无效（%1）</source>
        <translation>invalid rating (%1)</translation>
    </message>
    <message>
        <source>第 %1 行（%2）</source>
        <translation>row %1 (%2)</translation>
    </message>
    <message>
        <source>；</source>
        <comment>between two rows</comment>
        <translation>; </translation>
    </message>
    <message>
        <source>文件不完整或已损坏（%1）</source>
        <translation>the file is incomplete or damaged (%1)</translation>
    </message>
    <message>
        <source>由较新版本的程序保存</source>
        <translation>kept by a newer version of the program</translation>
    </message>
    <message>
        <source>不是批量评论列表</source>
        <translation>not a batch list</translation>
    </message>
    <message>
        <source>%1（进程 %2，主机 %3）</source>
        <translation>%1 (process %2, host %3)</translation>
    </message>
    <message>
        <source>另一个程序</source>
        <translation>another program</translation>
    </message>
    <message>
        <source>磁盘已满</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>没有写入权限</source>
        <translation>no permission to write</translation>
    </message>
    <message>
        <source>无法创建文件夹 %1</source>
        <translation>cannot create the folder %1</translation>
    </message>
    <message>
        <source>文件正被另一个程序使用</source>
        <translation>the file is in use by another program</translation>
    </message>
    <message>
        <source>文件已损坏</source>
        <translation>the file is damaged</translation>
    </message>
    <message>
        <source>不是数据库文件</source>
        <translation>not a database file</translation>
    </message>
    <message>
        <source>无法打开评论记录 %1：%2；评论记录能写入之前不会发表评论</source>
        <translation>cannot open the comment journal %1: %2; no comment is posted until the journal can be written</translation>
    </message>
    <message>
        <source>缺少 SQLite 数据库驱动</source>
        <translation>the SQLite database driver is missing</translation>
    </message>
    <message>
        <source>评论记录 %1 由较新版本的程序保存，此版本不能读取，已原样保留；此版本不会发表评论</source>
        <translation>the comment journal %1 was kept by a newer version of the program, which this version cannot read; it is left as it is, and this version posts no comment</translation>
    </message>
    <message>
        <source>评论记录 %1 无法读取（%2），也无法移开；评论记录能写入之前不会发表评论</source>
        <translation>the comment journal %1 cannot be read (%2) nor moved aside; no comment is posted until the journal can be written</translation>
    </message>
    <message>
        <source>评论记录无法读取（%1），已移到 %2；新的评论记录 %3 无法创建：%4</source>
        <translation>the comment journal could not be read (%1) and was moved to %2; a new journal %3 cannot be created: %4</translation>
    </message>
    <message>
        <source>评论记录无法读取（%1），已移到 %2，并新建了评论记录</source>
        <translation>the comment journal could not be read (%1); it was moved to %2 and a new journal was started</translation>
    </message>
    <message>
        <source>文件已损坏：%1</source>
        <translation>the file is damaged: %1</translation>
    </message>
    <message>
        <source>不是评论记录</source>
        <translation>not a comment journal</translation>
    </message>
    <message>
        <source>缺少评论记录表</source>
        <translation>the journal&apos;s table is missing</translation>
    </message>
    <message>
        <source>无法写入评论记录 %1：%2</source>
        <translation>cannot write to the comment journal %1: %2</translation>
    </message>
    <message>
        <source>无法创建锁文件 %1</source>
        <translation>cannot create the lock file %1</translation>
    </message>
    <message>
        <source>已经评论过该资源</source>
        <translation>the member has commented on this resource already</translation>
    </message>
    <message>
        <source>评论太快：站点要求两次评论间隔60秒</source>
        <translation>too soon: the site wants 60 seconds between two comments</translation>
    </message>
    <message>
        <source>站点的回应无法识别：评论可能已经发表，再次评价前会先核对</source>
        <translation>the site&apos;s answer was not understood: the comment may have been posted, and is checked before the resource is rated again</translation>
    </message>
    <message>
        <source>回应不完整：评论可能已经发表，再次评价前会先核对</source>
        <translation>the answer was incomplete: the comment may have been posted, and is checked before the resource is rated again</translation>
    </message>
    <message>
        <source>登录已失效：重新登录后再发表</source>
        <translation>the login has expired: log in again to post</translation>
    </message>
    <message>
        <source>站点拒绝了这条评论的请求</source>
        <translation>the site refused this comment&apos;s request</translation>
    </message>
    <message>
        <source>无法锁定上次评论的时间 %1：%2</source>
        <translation>cannot lock the time of the last comment %1: %2</translation>
    </message>
    <message>
        <source>无法保存上次评论的时间 %1：%2</source>
        <translation>cannot save the time of the last comment %1: %2</translation>
    </message>
</context>
</TS>

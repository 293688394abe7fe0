<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>QuilloraSite</name>
    <message>
        <source>资源编号“%1”与资源链接所指的资源 %2 不符，未发出请求</source>
        <translation>the resource number “%1” is not that of the resource the link names (%2); no request was sent</translation>
    </message>
    <message>
        <source>站点回应 HTTP %1</source>
        <translation>the site answered HTTP %1</translation>
    </message>
    <message>
        <source>站点没有说明原因</source>
        <translation>the site gave no reason</translation>
    </message>
    <message>
        <source>已停止：评论可能已经发表</source>
        <translation>stopped: the comment may have been posted</translation>
    </message>
    <message>
        <source>已停止：评论未发出</source>
        <translation>stopped: the comment was not sent</translation>
    </message>
    <message>
        <source>下载记录第 %1 页被转到了登录页：未登录或登录已失效，请重新登录</source>
        <translation>page %1 of the download history sent on to the login page: not logged in, or the login has expired; log in again</translation>
    </message>
    <message>
        <source>下载记录的页数不可信（%1 页）</source>
        <translation>the download history's page count cannot be trusted (%1 pages)</translation>
    </message>
    <message>
        <source>下载记录第 %1 页无法读取：%2</source>
        <translation>page %1 of the download history cannot be read: %2</translation>
    </message>
    <message>
        <source>页面太复杂，超出了正则表达式的匹配上限</source>
        <translation>the page is too complex: it exceeds the pattern matcher's limit</translation>
    </message>
    <message>
        <source>第 %1 条下载记录有 %2 个字符，超过了上限 %3</source>
        <translation>download entry %1 has %2 characters, more than the limit of %3</translation>
    </message>
    <message>
        <source>第 %1 条下载记录之后的内容超出了正则表达式的匹配上限，无法读完</source>
        <translation>what follows download entry %1 exceeds the pattern matcher's limit; the page cannot be read to its end</translation>
    </message>
    <message>
        <source>页面有翻页栏（共%1个资源）却没有一条下载记录</source>
        <translation>the page has a page bar (%1 resources in all) but no download entry</translation>
    </message>
    <message>
        <source>可获得的积分总数超出了可计算的范围</source>
        <translation>the total of obtainable points is too large to count</translation>
    </message>
    <message>
        <source>资源链接无效，未发出请求：链接须以“/”开头且不含控制字符</source>
        <translation>invalid resource link, no request was sent: a link begins with “/” and holds no control characters</translation>
    </message>
    <message>
        <source>请求已取消</source>
        <translation>request cancelled</translation>
    </message>
    <message>
        <source>资源页面的内容无法识别</source>
        <translation>the resource page's content is not recognised</translation>
    </message>
    <message>
        <source>不是本站的路径</source>
        <translation>not a path of the site</translation>
    </message>
    <message>
        <source>末尾没有资源编号</source>
        <translation>no resource number at its end</translation>
    </message>
    <message>
        <source>资源链接无法识别：“%1”（%2），未发出请求</source>
        <translation>resource link not recognised: “%1” (%2); no request was sent</translation>
    </message>
    <message>
        <source>站点地址无效（应为 http(s)://主机[:端口]）：%1</source>
        <translation>invalid site address (expected http(s)://HOST[:PORT]): %1</translation>
    </message>
    <message>
        <source>连接被拒绝</source>
        <translation>connection refused</translation>
    </message>
    <message>
        <source>连接被对方关闭，回应不完整</source>
        <translation>the other end closed the connection; the answer is incomplete</translation>
    </message>
    <message>
        <source>无法解析主机名 %1</source>
        <translation>host name %1 not found</translation>
    </message>
    <message>
        <source>连接超时</source>
        <translation>the connection timed out</translation>
    </message>
    <message>
        <source>TLS 握手失败，证书未通过校验（%1）</source>
        <translation>the TLS handshake failed, the certificate did not check out (%1)</translation>
    </message>
    <message>
        <source>网络不可用</source>
        <translation>the network is unavailable</translation>
    </message>
    <message>
        <source>超过 %1 秒没有收到数据，请求已中止</source>
        <translation>no data for more than %1 seconds; the request was stopped</translation>
    </message>
    <message>
        <source>超过 %1 秒仍未完成，请求已中止</source>
        <translation>not done after %1 seconds; the request was stopped</translation>
    </message>
    <message>
        <source>请求失败：地址无效（%1）</source>
        <translation>request failed: invalid address (%1)</translation>
    </message>
    <message>
        <source>回应超过 %1 MB，请求已中止</source>
        <translation>the answer exceeds %1 MB; the request was stopped</translation>
    </message>
    <message>
        <source>重定向次数过多</source>
        <translation>too many redirects</translation>
    </message>
    <message>
        <source>重定向地址无效（%1）</source>
        <translation>invalid redirect address (%1)</translation>
    </message>
    <message>
        <source>拒绝从 HTTPS 重定向到不安全的地址</source>
        <translation>refused a redirect from HTTPS to an insecure address</translation>
    </message>
    <message>
        <source>回应的压缩数据已损坏</source>
        <translation>the answer's compressed data is corrupt</translation>
    </message>
    <message>
        <source>解压后的回应超过 %1 MB，请求已中止</source>
        <translation>the inflated answer exceeds %1 MB; the request was stopped</translation>
    </message>
    <message>
        <source>请求 %1 失败：%2</source>
        <translation>request %1 failed: %2</translation>
    </message>
    <message>
        <source>请求 %1 失败：站点回应 HTTP %2</source>
        <translation>request %1 failed: the site answered HTTP %2</translation>
    </message>
    <message>
        <source>“%1”不是有效的整数</source>
        <translation>“%1” is not a valid whole number</translation>
    </message>
    <message>
        <source>“%1”不是可读的积分（超过 %2）</source>
        <translation>“%1” is not a readable number of points (more than %2)</translation>
    </message>
</context>
</TS>

#include "comments/ReviewSigns.h"

#include "comments/ReviewForms.h"
#include "comments/StockLexicon.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>

namespace quillora::comments {

namespace {

// A sign: a pattern of the compact form (the bare form without blanks, where Chinese is read)
// and one of the bare form (where Latin words keep their bounds).
struct Sign {
    QRegularExpression compact;
    QRegularExpression latin;

    // The first match in `bare` that `except` (a compact form) does not hold.
    QString firstIn(QStringView bare, const QString& except = {}) const {
        const auto first = [&except](const QRegularExpression& pattern, const QString& text) {
            for (auto matches = pattern.globalMatch(text); matches.hasNext();) {
                const QString found = matches.next().captured();
                if (except.isEmpty() || !except.contains(found)) {
                    return found;
                }
            }
            return QString();
        };
        if (QString found = first(compact, bare.toString().remove(u' ')); !found.isEmpty()) {
            return found;
        }
        return latin.pattern().isEmpty() ? QString() : first(latin, bare.toString());
    }
};

// The compact form of a text: its bare form without blanks.
QString compactForm(QStringView text) {
    return ReviewForms::bare(text).remove(u' ');
}

Sign makeSign(const char16_t* compact, const char16_t* latin = u"") {
    const QString words = QString::fromUtf16(latin);
    return {QRegularExpression(QString::fromUtf16(compact)),
            QRegularExpression(words.isEmpty()
                                   ? QString()
                                   : QStringLiteral("(?<![a-z0-9])(%1)(?![a-z0-9])").arg(words))};
}

const Sign& insults() {
    static const Sign sign = makeSign(
        u"傻逼|傻b|傻叉|煞笔|沙比|脑残|智障|弱智|白痴|蠢货|蠢猪|猪脑|去死|死全家|滚蛋|滚吧|"
        u"滚粗|狗东西|狗屎|狗日|废物|畜生|人渣|(?<!妈)妈的|(?<!其)他妈(?!妈)|你妈(?!妈)|尼玛|"
        u"草泥马|骗子|贱人",
        u"sb|tmd|nmsl|cnm|wtf|fuck[a-z]*|shit");
    return sign;
}

const Sign& complaints() {
    static const Sign sign =
        makeSign(u"垃圾|辣鸡|拉圾|骗积分|骗分|骗钱|骗人|坑人|坑爹|差评|什么玩意|什么鬼|无语|"
                 u"失望|太差|很差|真差|差劲|太烂|好烂|真烂|稀烂|浪费|上当|后悔|呸|恶心|没用|"
                 u"不好|不行|坑");
    return sign;
}

const Sign& notYetSeen() {
    static const Sign sign =
        makeSign(u"还没看|没看过|没来得及|还没用|还没试|还没打开|还没解压|还没下|回头看|"
                 u"回头再看|有空看|有空再看|待会看|稍后看|以后再看|改天看|准备看|打算看|"
                 u"先下载|先下了|先收藏|先存着|先马|马一下",
                 u"mark");
    return sign;
}

const Sign& elsewhere() {
    static const Sign sign = makeSign(
        u"有没有人|有人一起|一起考研|一起备考|一起学习|一起刷题|组队|求推荐|求介绍|谁能推荐|"
        u"有没有推荐|推荐几本|谁有|有没有别的|还有别的|还有其他|还有其它|求资源|求大神|求带|"
        u"交个朋友|加个?好友|互关|互粉|回关|关注我|沙发|板凳|前排|占楼|打卡|签到|冒个?泡|灌水|"
        u"水一[贴帖下]|有人吗|在吗|今天天气|吃了吗|吃饭了吗|找工作|找对象|脱单");
    return sign;
}

const QRegularExpression& chapters() {
    static const QRegularExpression pattern(QStringLiteral(
        "第[零一二三四五六七八九十百千两]+|[每各本首末前后上下这那该][一二三四五六七八九十]?"
        "[章节讲篇]|章节|小节|[两三四五六七八九十几百千]+[个处章节页张道步篇套份种段行条集讲部]"
        "|一[章节页讲篇套道]"));
    return pattern;
}

// Words of what a member checks in a resource: its environment, who it suits and how it was used,
// its parts, and other resources it is compared with.
constexpr std::array SpecificWords = {
    // environment
    u"环境",
    u"编译",
    u"运行",
    u"版本",
    u"安装",
    u"配置",
    u"部署",
    u"调试",
    u"驱动",
    u"电脑",
    u"手机",
    u"虚拟机",
    u"服务器",
    u"数据库",
    u"浏览器",
    u"命令行",
    u"终端",
    u"平台",
    u"芯片",
    u"开发板",
    u"单片机",
    u"模块",
    u"依赖",
    u"报错",
    u"路径",
    u"插件",
    u"框架",
    u"操作系统",
    u"编辑器",
    u"软件",
    u"工具",
    // who it suits, how it was used
    u"毕业设计",
    u"毕设",
    u"课设",
    u"课程设计",
    u"作业",
    u"期末",
    u"考试",
    u"复习",
    u"考研",
    u"面试",
    u"笔试",
    u"实验",
    u"论文",
    u"比赛",
    u"竞赛",
    u"项目",
    u"工作中",
    u"公司",
    u"自学",
    u"入门",
    u"初学",
    u"新手",
    u"小白",
    u"同学",
    u"学生",
    u"上课",
    u"课堂",
    u"备考",
    u"零基础",
    u"基础",
    u"进阶",
    // parts of a resource
    u"章节",
    u"例题",
    u"习题",
    u"练习",
    u"答案",
    u"例子",
    u"示例",
    u"例程",
    u"案例",
    u"源码",
    u"代码",
    u"注释",
    u"函数",
    u"接口",
    u"脚本",
    u"数据",
    u"测试",
    u"用例",
    u"图表",
    u"流程图",
    u"原理图",
    u"电路图",
    u"图纸",
    u"公式",
    u"推导",
    u"定理",
    u"证明",
    u"目录",
    u"附录",
    u"课件",
    u"讲义",
    u"视频",
    u"字幕",
    u"界面",
    u"页面",
    u"模板",
    u"样式",
    u"表格",
    u"插图",
    u"截图",
    u"文档",
    u"说明书",
    u"手册",
    u"教程",
    u"步骤",
    u"参数",
    u"算法",
    u"模型",
    u"工程",
    u"压缩包",
    u"文件夹",
    u"完整版",
    u"安装包",
    u"解压",
    u"格式",
    u"题目",
    u"真题",
    u"试卷",
    u"参考文献",
    u"幻灯片",
    u"动画",
    u"图片",
    u"字体",
    u"素材",
    u"笔记",
    u"思维导图",
    u"知识点",
    u"考点",
    u"重点",
    u"翻译",
    u"词汇",
    u"单词",
    // comparison
    u"官方",
    u"同类",
    u"同名",
    u"另一份",
    u"旧版",
    u"新版",
    u"原版",
    u"原书",
    u"原文",
    u"中文",
    u"英文",
    u"扫描版",
};

// Latin chatter that names nothing: laughter, slang, bookmarks.
constexpr std::array LatinChatter = {u"haha", u"hh",   u"hhh",  u"lol",  u"wow",    u"yyds",
                                     u"mark", u"emm",  u"emmm", u"xswl", u"awsl",   u"nb",
                                     u"so",   u"very", u"cool", u"like", u"perfect"};

// Two characters any resource's text holds: shared with the title they say nothing of it.
constexpr std::array CommonPairs = {
    u"资源", u"内容", u"资料", u"文件", u"下载", u"分享", u"学习", u"使用", u"可以", u"一个",
    u"非常", u"描述", u"简介", u"标题", u"感谢", u"谢谢", u"不错", u"很好", u"推荐", u"作者",
    u"楼主", u"上传", u"东西", u"大家", u"我们", u"这个", u"没有", u"什么", u"一下", u"觉得",
    u"感觉", u"希望", u"问题", u"解决", u"帮助", u"有用", u"实用", u"详细", u"清晰", u"清楚",
    u"完整", u"齐全", u"结构", u"质量", u"整体", u"时间", u"完全", u"一致", u"相关", u"需要",
    u"直接", u"系统", u"包含", u"适合", u"参考", u"价值",
};

// Characters that join words rather than name anything: a pair holding one is no term.
constexpr QStringView JoiningCharacters = u"的了是和与及在有也都就或把被对为之其这那";

bool isCjk(QChar c) {
    return c.isLetterOrNumber() && !ReviewForms::isWordLetter(c);
}

// The Latin words (runs of letters and digits) of a bare form.
QStringList latinWords(QStringView bare) {
    QStringList words;
    for (qsizetype at = 0; at < bare.size();) {
        if (!ReviewForms::isWordLetter(bare[at])) {
            ++at;
            continue;
        }
        const qsizetype start = at;
        while (at < bare.size() && ReviewForms::isWordLetter(bare[at])) {
            ++at;
        }
        words.append(bare.sliced(start, at - start).toString());
    }
    return words;
}

// The pairs of neighbouring Chinese characters of a bare form that may be a term.
QSet<QString> chinesePairs(QStringView bare) {
    static const QSet<QString> common = [] {
        QSet<QString> pairs;
        for (const char16_t* pair : CommonPairs) {
            pairs.insert(QString::fromUtf16(pair));
        }
        return pairs;
    }();
    QSet<QString> pairs;
    for (qsizetype at = 0; at + 1 < bare.size(); ++at) {
        const QChar first = bare[at];
        const QChar second = bare[at + 1];
        if (!isCjk(first) || !isCjk(second) || JoiningCharacters.contains(first) ||
            JoiningCharacters.contains(second)) {
            continue;
        }
        const QString pair = bare.sliced(at, 2).toString();
        if (!common.contains(pair)) {
            pairs.insert(pair);
        }
    }
    return pairs;
}

bool isChatter(const QString& word) {
    return StockLexicon::builtIn().isStock(word) ||
           std::any_of(LatinChatter.cbegin(), LatinChatter.cend(),
                       [&word](const char16_t* chatter) { return word == chatter; });
}

// A word holding a digit, but not one digit heaped up ("666").
bool isNumber(const QString& word) {
    if (std::none_of(word.cbegin(), word.cend(), [](QChar c) { return c.isDigit(); })) {
        return false;
    }
    return word.size() < 3 || word.count(word.front()) != word.size();
}

} // namespace

QString insultIn(QStringView bare, QStringView subject) {
    return insults().firstIn(bare, compactForm(subject));
}

QString complaintIn(QStringView bare, QStringView subject) {
    return complaints().firstIn(bare, compactForm(subject));
}

bool saysNotYetSeen(QStringView bare) {
    return !notYetSeen().firstIn(bare).isEmpty();
}

bool asksForSomethingElse(QStringView bare) {
    return !elsewhere().firstIn(bare).isEmpty();
}

bool sharesTerm(QStringView bare, QStringView text) {
    const QString other = ReviewForms::bare(text);
    if (other.isEmpty()) {
        return false;
    }
    const QStringList otherWords = latinWords(other);
    for (const QString& word : latinWords(bare)) {
        if (!isChatter(word) && otherWords.contains(word)) {
            return true;
        }
    }
    return chinesePairs(bare).intersects(chinesePairs(other));
}

bool namesNumberOrChapter(QStringView bare) {
    const QStringList words = latinWords(bare);
    return std::any_of(words.cbegin(), words.cend(), isNumber) ||
           chapters().match(bare.toString().remove(u' ')).hasMatch();
}

bool namesSpecifics(QStringView bare) {
    if (namesNumberOrChapter(bare)) {
        return true;
    }
    const QStringList words = latinWords(bare);
    const auto namesThing = [](const QString& word) {
        return std::none_of(word.cbegin(), word.cend(), [](QChar c) { return c.isDigit(); }) &&
               !isChatter(word);
    };
    if (std::any_of(words.cbegin(), words.cend(), namesThing)) {
        return true; // a product, a language, a file: "numpy", "VS2019", "jar"
    }
    const QString joined = bare.toString().remove(u' ');
    return std::any_of(SpecificWords.cbegin(), SpecificWords.cend(),
                       [&joined](const char16_t* word) { return joined.contains(word); });
}

} // namespace quillora::comments

/*
 * Measures how much a comment says by walking it from left to right and dropping each phrase of a
 * fixed word list. The constructor sorts the list into buckets by first character, and stockAt()
 * looks only into the bucket of the character at hand. content() and isStock() both rest on that
 * lookup, so they agree on what a stock word is. Matching is case-sensitive and the Latin words
 * are in lower case, so "OK" does not match "ok".
 */
#include "comments/StockLexicon.h"

#include "comments/ReviewForms.h"

#include <algorithm>
#include <array>

namespace quillora::comments {

namespace {

// Words that fit under any resource: thanks, praise, complaint without a cause, fillers and
// function words. What is left of a comment once they are taken out is what it says of the
// resource.
constexpr std::array StockWords = {
    // thanks
    u"谢谢",
    u"感谢",
    u"多谢",
    u"感激",
    u"谢",
    u"分享",
    u"楼主",
    u"作者",
    u"博主",
    u"up主",
    u"大神",
    u"大佬",
    u"老师",
    u"提供",
    u"共享",
    u"上传",
    u"辛苦了",
    u"辛苦",
    // praise
    u"非常好",
    u"十分好",
    u"很好",
    u"挺好",
    u"真好",
    u"不错",
    u"很棒",
    u"非常棒",
    u"太棒了",
    u"太好了",
    u"棒",
    u"赞",
    u"点赞",
    u"赞一个",
    u"好评",
    u"表扬一个",
    u"给力",
    u"牛逼",
    u"牛",
    u"厉害",
    u"优秀",
    u"完美",
    u"满分",
    u"5分",
    u"强大",
    u"推荐",
    u"强烈推荐",
    u"值得",
    u"值得学习",
    u"值得一看",
    u"值得收藏",
    u"值得推荐",
    u"实用",
    u"好用",
    u"有用",
    u"有用处",
    u"有帮助",
    u"帮助很大",
    u"帮助相当大",
    u"帮助",
    u"受益匪浅",
    u"获益良多",
    u"好东西",
    u"好资源",
    u"感觉不错",
    u"感觉很好",
    u"简单易用",
    u"简单好用",
    u"good",
    u"nice",
    u"great",
    u"thanks",
    u"thank",
    u"thx",
    u"ok",
    u"useful",
    // what any download is
    u"资源",
    u"东西",
    u"文件",
    u"内容",
    u"资料",
    u"下载",
    u"看看",
    u"看一下",
    u"看下",
    u"学习",
    u"学习一下",
    u"学习学习",
    u"研究",
    u"研究研究",
    u"研究一下",
    u"参考",
    u"参考价值",
    u"学习价值",
    u"收藏",
    u"支持",
    u"顶",
    u"路过",
    u"来了",
    u"可以",
    u"还可以",
    u"还行",
    u"能用",
    u"可用",
    u"亲测",
    u"测试",
    u"一般",
    u"一般般",
    // complaint without a cause
    u"垃圾",
    u"骗积分",
    u"骗分",
    u"积分",
    u"坑人",
    u"坑",
    u"差评",
    u"没用",
    u"不好",
    u"不行",
    u"辣鸡",
    u"拉圾",
    u"坑爹",
    u"太差",
    u"很差",
    u"差劲",
    u"失望",
    u"无语",
    u"浪费时间",
    u"浪费",
    // fillers and function words
    u"哈哈",
    u"哈",
    u"嘿嘿",
    u"呵呵",
    u"嘻嘻",
    u"好好",
    u"好",
    u"的",
    u"了",
    u"啊",
    u"呀",
    u"吧",
    u"呢",
    u"哦",
    u"噢",
    u"嗯",
    u"啦",
    u"哇",
    u"很",
    u"非常",
    u"十分",
    u"挺",
    u"蛮",
    u"太",
    u"真的",
    u"真是",
    u"真",
    u"特别",
    u"超级",
    u"确实",
    u"实在是",
    u"简直是",
    u"是",
    u"我",
    u"你",
    u"他",
    u"大家",
    u"这个",
    u"这",
    u"那",
    u"个",
    u"一下",
    u"一个",
    u"一",
    u"也",
    u"都",
    u"就是",
    u"就",
    u"还是",
    u"还",
    u"又",
    u"和",
    u"吗",
    u"么",
    u"感觉",
    u"觉得",
    u"正在",
    u"在",
    u"有",
    u"给",
    u"用",
    u"下",
    u"但是",
    u"不过",
    u"可惜",
    u"以后",
    u"先",
    u"再",
    u"得",
    u"地",
    u"着",
    u"过",
    u"等",
};

} // namespace

// A listed word needs at least one character, since front() picks its bucket.
StockLexicon::StockLexicon() {
    for (const char16_t* word : StockWords) {
        const QString text = QString::fromUtf16(word);
        m_words[text.front()].append(text);
    }
    // stockAt() takes the first word that fits, so a longer word must come before its own
    // beginnings: with "下" ahead of "下载", the text "下载" would leave "载" over and count 1 instead
    // of 0.
    for (QStringList& words : m_words) {
        std::stable_sort(words.begin(), words.end(),
                         [](const QString& a, const QString& b) { return a.size() > b.size(); });
    }
}

// Built on the first call and shared, read-only, from then on.
const StockLexicon& StockLexicon::builtIn() {
    static const StockLexicon lexicon;
    return lexicon;
}

// For "谢谢分享 okhttp" the two stock words and the space add nothing and the Latin run adds 2, so the
// result is 2. Empty text gives 0.
int StockLexicon::content(QStringView form) const {
    int units = 0;
    for (qsizetype at = 0; at < form.size();) {
        const QChar c = form[at];
        if (c == u' ') {
            ++at;
            continue;
        }
        const qsizetype stock = stockAt(form.sliced(at));
        if (stock > 0) {
            at += stock;
            continue;
        }
        // The whole run is passed over at once, so a stock word inside it is not seen: "book"
        // counts 2 and its "ok" is not taken out.
        if (ReviewForms::isWordLetter(c)) {
            while (at < form.size() && ReviewForms::isWordLetter(form[at])) {
                ++at;
            }
            units += 2;
        } else {
            ++at;
            ++units;
        }
    }
    return units;
}

bool StockLexicon::isStock(QStringView word) const {
    // The empty check comes first because stockAt() reads the first character. "谢谢分享" is no stock
    // word: the longest match covers 2 of its 4 characters.
    return !word.isEmpty() && stockAt(word) == word.size();
}

qsizetype StockLexicon::stockAt(QStringView rest) const {
    const auto words = m_words.constFind(rest.front());
    if (words == m_words.cend()) {
        return 0;
    }
    for (const QString& word : *words) {
        if (!rest.startsWith(word)) {
            continue;
        }
        // The last character decides: "up主" ends in a Chinese one, so anything may follow it,
        // while "ok" needs a boundary.
        const bool latin = ReviewForms::isWordLetter(word.back());
        if (latin && rest.size() > word.size() && ReviewForms::isWordLetter(rest[word.size()])) {
            continue; // "ok" at the start of "okhttp"
        }
        return word.size();
    }
    return 0;
}

} // namespace quillora::comments

/*
 * Builds a Chinese comment for a row number by joining one phrase from each of three fixed tables,
 * so the same row gives the same text on every call.
 */
#pragma once

#include <QString>
#include <QStringList>

namespace quillora::testing {

// A comment that passes the review pre-check, different enough for each of 16 rows that
// none repeats another.
inline QString soundComment(int row) {
    // Built on the first call and kept for later ones. Each table must hold at least 16 entries,
    // since the indexes below run from 0 to 15.
    static const QStringList subjects = {
        QStringLiteral("第一章的例子"), QStringLiteral("第二节的推导"),
        QStringLiteral("附带的脚本"),   QStringLiteral("示例工程"),
        QStringLiteral("配套的数据集"), QStringLiteral("接口文档"),
        QStringLiteral("安装说明"),     QStringLiteral("习题答案"),
        QStringLiteral("源码注释"),     QStringLiteral("部署步骤"),
        QStringLiteral("课件图表"),     QStringLiteral("测试用例"),
        QStringLiteral("配置文件"),     QStringLiteral("流程图"),
        QStringLiteral("公式推导"),     QStringLiteral("界面设计")};
    // Follows the subject with no separator, so an entry has to read on from any subject.
    static const QStringList verdicts = {
        QStringLiteral("讲得很清楚"),      QStringLiteral("可以直接运行"),
        QStringLiteral("比官方的更全"),    QStringLiteral("少了两处说明"),
        QStringLiteral("在 Win10 下可用"), QStringLiteral("需要改一下路径"),
        QStringLiteral("对初学者友好"),    QStringLiteral("写得比较细"),
        QStringLiteral("有一处小错误"),    QStringLiteral("排版很整齐"),
        QStringLiteral("导入就能用"),      QStringLiteral("和正文一致"),
        QStringLiteral("覆盖了常见情况"),  QStringLiteral("说明了每个参数"),
        QStringLiteral("给出了出处"),      QStringLiteral("适合对照着学")};
    static const QStringList uses = {
        QStringLiteral("毕业设计用上了"), QStringLiteral("期末复习够用"),
        QStringLiteral("做课设省了时间"), QStringLiteral("面试前看了一遍"),
        QStringLiteral("项目里参考了"),   QStringLiteral("自学时很有用"),
        QStringLiteral("已经推荐给同学"), QStringLiteral("配合视频更好"),
        QStringLiteral("建议先看第三章"), QStringLiteral("新手也能跟上"),
        QStringLiteral("适合对照源码看"), QStringLiteral("还需要补充数据"),
        QStringLiteral("后面几章略简单"), QStringLiteral("例子再多点更好"),
        QStringLiteral("打印出来看方便"), QStringLiteral("实验课正好用到")};
    // 3 and 5 share no factor with 16, so rows 0 to 15 take each phrase of each table exactly
    // once. Row 5 takes subject 5, verdict 16 % 16 = 0 and use 27 % 16 = 11; row 16 repeats row 0.
    // `row` must not be negative, as % would then give a negative index.
    return subjects[row % 16] + verdicts[(3 * row + 1) % 16] + u'，' + uses[(5 * row + 2) % 16];
}

} // namespace quillora::testing

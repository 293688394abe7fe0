<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>QuilloraComments</name>
    <message>
        <source>%1 已存在</source>
        <translation>%1 exists already</translation>
    </message>
    <message>
        <source>无法创建文件夹 %1</source>
        <translation>cannot create the folder %1</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>没有任何一节（评论按星级分节，如 [5星]）</source>
        <translation>it has no section (the comments go in one section per star rating, such as [5星])</translation>
    </message>
    <message>
        <source>评论列表无法读取：%1 %2</source>
        <translation>cannot read the comment library %1: %2</translation>
    </message>
    <message>
        <source>%1 的【%2】中没有评论</source>
        <translation>%1 has no comment in its section [%2]</translation>
    </message>
    <message>
        <source>标明是 UTF-16，却不是有效的 UTF-16 文本</source>
        <translation>marked as UTF-16, but not valid UTF-16 text</translation>
    </message>
    <message>
        <source>含有空字符（NUL），不是文本文件</source>
        <translation>it holds a null character (NUL): not a text file</translation>
    </message>
    <message>
        <source>含有空字节（NUL），不是文本文件（UTF-16 的文件须带字节顺序标记）</source>
        <translation>it holds a null byte (NUL): not a text file (a UTF-16 file needs its byte-order mark)</translation>
    </message>
    <message>
        <source>标明是 UTF-8，却含有不是 UTF-8 的字节</source>
        <translation>marked as UTF-8, but it holds bytes that are not UTF-8</translation>
    </message>
    <message>
        <source>既不是 UTF-8 也不是 GBK 编码的文本</source>
        <translation>text in neither UTF-8 nor GBK</translation>
    </message>
    <message>
        <source>无法打开（%1）</source>
        <translation>cannot open it (%1)</translation>
    </message>
    <message>
        <source>无法读出（%1）</source>
        <translation>cannot read it (%1)</translation>
    </message>
</context>
</TS>

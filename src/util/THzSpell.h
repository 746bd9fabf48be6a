#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>

// Pinyin of a text: the full spelling ("zhong wen A B") and the initials
// ("zwAB") that make the quick-search codes of master data. Works on the GBK
// bytes of the text, one table lookup per Chinese character; a few symbol rows
// of GBK (number forms, full-width ASCII, Greek) have their own small tables.
class THzSpell : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString HzText READ HzText WRITE SetHzText)
    Q_PROPERTY(QString HzSpell READ GetHzSpell)
    Q_PROPERTY(QString PyHead READ GetPyHead)

public:
    explicit THzSpell(QObject *parent = nullptr);

    QString HzText() const { return m_text; }
    // Stores the text and forgets both cached results.
    void SetHzText(const QString &text);
    // Computed on first read and kept until HzText is written; an empty
    // result is recomputed on every read.
    QString GetHzSpell() const;
    QString GetPyHead() const;

    // The same conversions without an instance and without caching.
    static QString GetHzSpellOf(const QString &text);
    static QString GetPyHeadOf(const QString &text);

    // One character unit: one byte, or a lead byte (0x81 and above) and the
    // byte after it. Only the first two bytes of `unit` count.
    static QString GetCharSpell(QByteArrayView unit);
    static QString GetCharPyHead(QByteArrayView unit);

    // The GBK bytes of a text; characters GBK lacks become a 0 byte, which
    // yields nothing (a "?" would end up in quick codes).
    static QByteArray toGbk(const QString &text);
    // The conversions on GBK bytes as they are, malformed ones included.
    static QString spellingOfGbk(QByteArrayView gbk);
    static QString initialsOfGbk(QByteArrayView gbk);

private:
    QString m_text;
    QByteArray m_gbk;
    mutable QString m_spell;
    mutable QString m_head;
};

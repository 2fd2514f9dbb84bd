/*
 * Reads, writes and lists whole files for the save tests, so that they can compare bytes and
 * notice a leftover temporary file.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <sys/types.h>

inline QByteArray read_all(const QString& path)
{
    QFile f(path);
    /* The marker keeps an unreadable file from passing for an empty one. */
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

inline void write_all(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

inline std::set<std::string> entries(const QString& dir)
{
    std::set<std::string> out;
    /* Hidden covers dot files, System covers pipes and broken links. */
    for (const QString& name :
         QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        out.insert(name.toStdString());
    return out;
}

inline constexpr uid_t kNobody = 65534;

// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the one SELECT of a search away from the user-interface thread, which polls
// Finished while it keeps the window alive.
#pragma once

#include "base/Export.h"

#include "repository/Condition.h"

#include <QMutex>
#include <QStringList>
#include <QThread>

#include <array>
#include <atomic>
#include <vector>

class TVXDataAccessInterface;

class VXCORE_EXPORT TVXQueryThread : public QThread
{
    Q_OBJECT
public:
    // The key columns of one selected word: file, object, entry, row, word, section level.
    using Word = std::array<int, 6>;
    // What a statement with texts selects after the keys: the hit's row, null when the
    // statement found none.
    struct Texts
    {
        QString Row;
    };

    TVXQueryThread(TVXDataAccessInterface *db, TVXCondition statement, bool bidirectional,
                   bool withTexts = false);

    TVXDataAccessInterface *DB;
    TVXCondition Statement;
    bool Bidirectional;
    bool WithTexts;
    std::atomic<bool> Finished{false};
    // Asks the thread to stop reading rows; the SELECT itself runs to its end.
    std::atomic<bool> Abandoned{false};
    QString Error;

    // Moves the rows read since the last call to the end of words. A dataset reads through
    // the connection of the thread that opened it, so the rows are read here and handed
    // over as values while the reading goes on.
    // Their texts go to the end of texts when the statement selects them.
    void Drain(std::vector<Word> &words, std::vector<Texts> *texts = nullptr);

protected:
    void run() override;

private:
    QMutex m_lock;
    std::vector<Word> m_pending;
    std::vector<Texts> m_pendingTexts;
};

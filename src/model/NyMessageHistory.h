#pragma once

#include <QVector>

#include <utility>

// The last messages of a conversation, of a room, or of a stranger's
// conversation that waits, oldest first. It keeps at most `limit`: when it
// is full, the oldest goes before a new one comes.
template <typename Message>
class NyMessageHistory
{
public:
    static constexpr int limit = 501;

    // True when the oldest message went to make room.
    bool append(Message message)
    {
        const bool full = messages.size() >= limit;
        if (full)
            messages.removeFirst();
        messages.append(std::move(message));
        return full;
    }
    void clear() { messages.clear(); }
    const QVector<Message>& all() const { return messages; }

private:
    QVector<Message> messages;
};

#pragma once

#include "KeywordFilter.h"

#include <QSortFilterProxyModel>

namespace queyu {

// The rows of a MinedKeywordModel that a KeywordFilter accepts, sorted by its SortRole.
class KeywordFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit KeywordFilterModel(QObject *parent = nullptr);

    void setFilter(KeywordFilter filter);
    const KeywordFilter &filter() const { return m_filter; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    KeywordFilter m_filter;
};

} // namespace queyu

#include "KeywordFilterModel.h"

#include "MinedKeywordModel.h"

namespace queyu {

KeywordFilterModel::KeywordFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(MinedKeywordModel::SortRole);
    setSortLocaleAware(true);
}

void KeywordFilterModel::setFilter(KeywordFilter filter)
{
    m_filter = std::move(filter);
    // The rows are mapped anew in one layout change: removing and inserting them range by range,
    // as a filter change would, takes seconds on a table of 100 000 keywords.
    invalidate();
}

bool KeywordFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_filter.isEmpty())
        return true;
    if (sourceParent.isValid())
        return true;
    const auto *model = static_cast<const MinedKeywordModel *>(sourceModel());
    const QString normal = model->normalKeyword(sourceRow);
    return normal.isNull() ? m_filter.accepts(model->rows().at(sourceRow).keyword)
                           : m_filter.acceptsNormalForm(normal);
}

} // namespace queyu
